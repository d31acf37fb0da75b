#include <benchmark/benchmark.h>

#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"

using namespace platform;

namespace {

class Spinner : public Component {
 public:
  float angle = 0.f;

 protected:
  void OnUpdate() override { angle += Time::deltaTime(); }
};

// The frame loop's own cost: one frame of 1,000 objects with one trivial component each.
// Reported per component so the number stays comparable when the count changes.
void BM_FrameLoop(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Engine engine(Engine::Def{});
  engine.LoadScene("Bench", [count](Scene& scene) {
    for (int i = 0; i < count; ++i) scene.CreateObject("O").AddComponent<Spinner>();
  });
  engine.Frame(1.0 / 60.0);  // start everything
  for (auto _ : state) engine.Frame(1.0 / 60.0);
  // Inverted rate over components processed: nanoseconds (as seconds) per component.
  state.counters["per_component"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * count,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameLoop)->Arg(1000);

}  // namespace
