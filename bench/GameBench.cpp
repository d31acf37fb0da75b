#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "AllocationCount.h"
#include "app/Autoplay.h"
#include "app/RegisterScenes.h"
#include "app/RunDevices.h"
#include "match/GameController.h"
#include "platform/backends/headless/NullAudioOutput.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"

extern char** environ;

using namespace platform;
namespace G = NALVEX::Gumbrawl;

namespace {

constexpr double kStep = 1.0 / 60.0;

// The game as `gumbrawl --headless --autoplay` plays it: the same scenes and devices (silent,
// test ads that close themselves), settings in memory, the bot attached, the log quiet.
struct GameRun {
  explicit GameRun(std::uint64_t seed, std::string_view scene = "SampleScene")
      : previous(Log::SetSink([](std::string_view) {})),
        devices(std::make_unique<NullAudioOutput>(), nullptr, "gumbrawl-bench", G::RunDevices::AdClose::Itself),
        engine(Engine::Def{.seed = seed, .settings = nullptr}) {
    G::RegisterScenes();
    built = engine.LoadScene(scene);
    G::Autoplay::Attach(engine);
  }
  ~GameRun() { Log::SetSink(previous); }
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  G::GameController* Match() { return G::GameController::instance.Get(); }

  Log::Sink previous;
  G::RunDevices devices;
  Engine engine;
  bool built = false;
};

// Level 0's third wave is on (two of its three enemies at a time) and the player stands.
bool ThirdWaveFought(const G::GameController* match) {
  return match && match->LevelIndex() == 0 && match->SubLevelIndex() == 2 && !match->isGameOver &&
         match->totalEnemiesKilled < match->totalEnemiesCount;
}

// A fresh run played by the bot up to one second into level 0's third wave (the same frame on
// every call: the run is seeded and the bot draws no random numbers).
std::unique_ptr<GameRun> IntoThirdWave(benchmark::State& state) {
  auto run = std::make_unique<GameRun>(1);
  if (!run->built) {
    state.SkipWithError("the game scene did not build");
    return nullptr;
  }
  int fought = 0;
  for (int frame = 0; frame < 60 * 600 && fought < 60; ++frame) {
    run->engine.Frame(kStep);
    fought = ThirdWaveFought(run->Match()) ? fought + 1 : 0;
  }
  if (fought < 60) {
    state.SkipWithError("the bot never reached level 0's third wave");
    return nullptr;
  }
  return run;
}

// One frame of the game scene under the bot in the thick of level 0's third wave: engine, game
// and bot, with the scene's whole interface. Heap allocations are counted per frame, apart for
// frames that spawned something (a blow's pop-up, an effect, an enemy). When the wave ends the
// run is played to the same moment again outside the timing.
void BM_GameFightFrame(benchmark::State& state) {
  std::unique_ptr<GameRun> run = IntoThirdWave(state);
  if (!run) return;
  std::uint64_t frames = 0, allocations = 0, spawnFrames = 0, quietAllocations = 0, quietAllocBytes = 0,
                quietFramesAllocating = 0, restarts = 0;
  for (auto _ : state) {
    Scene& scene = *run->engine.ActiveScene();
    const std::uint64_t made = scene.ObjectsMade();
    const std::uint64_t calls = AllocationCount::Calls();
    const std::uint64_t bytes = AllocationCount::Bytes();
    run->engine.Frame(kStep);
    const std::uint64_t n = AllocationCount::Calls() - calls;
    ++frames;
    allocations += n;
    if (scene.ObjectsMade() != made) {
      ++spawnFrames;
    } else {
      quietAllocations += n;
      quietAllocBytes += AllocationCount::Bytes() - bytes;
      quietFramesAllocating += n > 0;
    }
    if (!ThirdWaveFought(run->Match())) {
      state.PauseTiming();
      run.reset();
      run = IntoThirdWave(state);
      ++restarts;
      state.ResumeTiming();
      if (!run) break;
    }
  }
  const auto perFrame = [&](std::uint64_t v) { return static_cast<double>(v) / static_cast<double>(frames); };
  const std::uint64_t quietFrames = frames - spawnFrames;
  state.counters["allocs_per_frame"] = perFrame(allocations);
  state.counters["quiet_allocs_per_frame"] =
      quietFrames ? static_cast<double>(quietAllocations) / static_cast<double>(quietFrames) : 0.0;
  state.counters["quiet_bytes_per_frame"] =
      quietFrames ? static_cast<double>(quietAllocBytes) / static_cast<double>(quietFrames) : 0.0;
  state.counters["quiet_frames_allocating"] = static_cast<double>(quietFramesAllocating);
  state.counters["quiet_frames"] = static_cast<double>(quietFrames);
  state.counters["restarts"] = static_cast<double>(restarts);
}
BENCHMARK(BM_GameFightFrame)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// The bot plays level 0 from the game scene's first frame until level 1 begins (or ten game
// minutes pass); the rate is game seconds per wall second. The scene build is not timed.
void BM_BotPlaysLevel0(benchmark::State& state) {
  double gameSeconds = 0.0;
  std::uint64_t unfinished = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto run = std::make_unique<GameRun>(static_cast<std::uint64_t>(state.iterations()) + 1);
    state.ResumeTiming();
    int frame = 0;
    for (; frame < 60 * 600; ++frame) {
      run->engine.Frame(kStep);
      const G::GameController* match = run->Match();
      if (match && match->LevelIndex() > 0) break;
    }
    gameSeconds += frame * kStep;
    unfinished += frame == 60 * 600;
    state.PauseTiming();
    run.reset();
    state.ResumeTiming();
  }
  state.counters["game_s_per_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
  state.counters["game_s_per_run"] = gameSeconds / static_cast<double>(state.iterations());
  state.counters["unfinished"] = static_cast<double>(unfinished);
}
BENCHMARK(BM_BotPlaysLevel0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(4);

// Menu to game: the menu scene running, the game scene asked for, and the frame at whose end it
// is built (four level environments, the navigation mesh, the interface) and replaces the menu.
void BM_SceneBuildFromMenu(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto run = std::make_unique<GameRun>(0, "MenuScene");
    for (int i = 0; i < 10; ++i) run->engine.Frame(kStep);
    state.ResumeTiming();
    run->engine.LoadScene("SampleScene");
    run->engine.Frame(kStep);
    state.PauseTiming();
    if (run->engine.ActiveScene()->Name() != "SampleScene") state.SkipWithError("the game scene did not load");
    run.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SceneBuildFromMenu)->Unit(benchmark::kMillisecond)->UseRealTime();

// The real binary from exec to exit: `gumbrawl --headless --frames 1` (start-up, settings opened,
// the game scene built, one frame, the run's end), with a data folder it has used before.
void BM_HeadlessStart(benchmark::State& state) {
  const std::filesystem::path data = std::filesystem::temp_directory_path() /
                                     ("gumbrawl-bench-start-" + std::to_string(getpid()));
  std::string exe = GUMBRAWL_EXE, headless = "--headless", frames = "--frames", one = "1", dir = "--data-dir",
              dataDir = data.string();
  char* argv[] = {exe.data(), headless.data(), frames.data(), one.data(), dir.data(), dataDir.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const auto once = [&]() -> bool {
    pid_t pid = 0;
    if (posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, environ) != 0) return false;
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  };
  if (!once()) state.SkipWithError("gumbrawl --headless --frames 1 failed");
  for (auto _ : state)
    if (!once()) {
      state.SkipWithError("gumbrawl --headless --frames 1 failed");
      break;
    }
  posix_spawn_file_actions_destroy(&actions);
  std::error_code ignored;
  std::filesystem::remove_all(data, ignored);
}
BENCHMARK(BM_HeadlessStart)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
