/*
 * Lets the bot play wave after wave without a window and reports a sample as each wave ends. Run
 * advances one frame at a time and watches the match's isGameOver flag: a change to true ends a
 * wave, a change back to false starts the next. It stops when enough waves have ended, or early
 * with an error text.
 */
#include "app/Soak.h"

#include <unistd.h>

#include <ctime>
#include <fstream>

#include "app/Autoplay.h"
#include "app/RunDevices.h"
#include "combat/PlayerController.h"
#include "match/GameController.h"
#include "platform/backends/headless/HeadlessRunner.h"
#include "platform/backends/headless/NullAudioOutput.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "scenes/SampleScene.h"

namespace NALVEX::Gumbrawl {

namespace {

// Processor time used by the process, not time on the clock.
double CpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

}  // namespace

std::size_t Soak::ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  std::size_t pages = 0, resident = 0;
  // The second field of statm is the resident size in pages, so 2000 pages of 4096 bytes give
  // 8192000.
  if (!(statm >> pages >> resident)) return 0;
  return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

Soak::Result Soak::Run(const Def& def, const std::function<void(const Sample&)>& onWave) {
  Result result;
  const RunDevices devices(std::make_unique<platform::NullAudioOutput>(), nullptr, "gumbrawl-soak",
                           RunDevices::AdClose::Itself);
  platform::Engine engine({.seed = def.seed, .settings = nullptr});
  if (!engine.LoadScene(SampleScene::kName)) {
    result.error = "the game scene did not load";
    return result;
  }
  platform::HeadlessRunner runner(engine, def.step);
  Autoplay::Attach(engine);

  const double cpuStart = CpuSeconds();
  bool ended = false;  // the wave in play had ended at the last frame
  std::uint64_t framesInWave = 0;
  while (result.waves < def.waves) {
    runner.RunFrames(1);
    const GameController* match = GameController::instance.Get();
    if (!match) {
      result.error = "the game scene has no match controller";
      return result;
    }
    // No change since the last frame. Frames count only while a wave is in play; with a limit of
    // 3, the fourth counted frame stops the run.
    if (match->isGameOver == ended) {
      if (!ended && ++framesInWave > def.framesPerWaveAtMost) {
        result.error = "wave " + std::to_string(result.waves + 1) + " did not end in " +
                       std::to_string(def.framesPerWaveAtMost) + " frames";
        return result;
      }
      continue;
    }
    ended = match->isGameOver;
    if (!ended) continue;  // the next wave began
    framesInWave = 0;
    ++result.waves;
    const PlayerController* fighter = match->player.Get();
    // A wave counts as won if the player is alive when it ends.
    if (fighter && !fighter->isDead) ++result.wavesWon;
    if (onWave)
      onWave({.waves = result.waves,
              .wavesWon = result.wavesWon,
              .frames = runner.FramesRun(),
              .levelIndex = match->LevelIndex(),
              .subLevelIndex = match->SubLevelIndex(),
              .objects = engine.ActiveScene() ? engine.ActiveScene()->ObjectCount() : 0,
              .rssBytes = ResidentBytes(),
              .cpuSeconds = CpuSeconds() - cpuStart});
  }
  return result;
}

}  // namespace NALVEX::Gumbrawl
