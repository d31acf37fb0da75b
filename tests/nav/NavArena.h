#pragma once
#include <string>

#include "EngineFixture.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"

// A 20 x 20 m floor (top at y = 0) split along x = 0 by a wall with a 3 m gap at z 2..5, and a
// walkable island east of it that nothing connects to.
class NavArena : public EngineFixture {
 public:
  static constexpr float kWallX = 0.f;
  static constexpr float kGapMinZ = 2.f;
  static constexpr float kGapMaxZ = 5.f;

 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    nav = &scene->Service<platform::NavMesh>();
    AddArenaGeometry();
    build = nav->Build();
    ASSERT_TRUE(build.ok) << build.error;
  }

  void AddArenaGeometry() {
    nav->AddWalkableBox({0.f, -0.1f, 0.f}, {20.f, 0.2f, 20.f});
    nav->AddObstacleBox({kWallX, 1.f, -4.f}, {0.4f, 2.f, 12.f});  // z -10..2
    nav->AddObstacleBox({kWallX, 1.f, 7.5f}, {0.4f, 2.f, 5.f});   // z 5..10
    nav->AddWalkableBox({16.f, -0.1f, 0.f}, {3.f, 0.2f, 3.f});    // island, x 14.5..17.5
  }

  // An agent on a new object at `position`, set up by `setup` before it is enabled.
  template <class Setup>
  platform::NavMeshAgent& MakeAgent(const std::string& name, const glm::vec3& position, Setup setup) {
    platform::SceneObject& obj = scene->CreateObject(name);
    obj.SetActive(false);
    obj.GetTransform().SetPosition(position);
    auto& agent = obj.AddComponent<platform::NavMeshAgent>();
    setup(agent);
    obj.SetActive(true);
    return agent;
  }
  platform::NavMeshAgent& MakeAgent(const std::string& name, const glm::vec3& position) {
    return MakeAgent(name, position, [](platform::NavMeshAgent&) {});
  }

  // Runs frames until the agent has been at rest for a few frames or `maxFrames` pass;
  // returns the frames run.
  int RunUntilAtRest(platform::NavMeshAgent& agent, int maxFrames, double step = kStep) {
    int still = 0;
    for (int i = 1; i <= maxFrames; ++i) {
      Frames(1, step);
      still = glm::length(agent.Velocity()) < 1e-3f ? still + 1 : 0;
      if (still >= 5) return i;
    }
    return maxFrames;
  }

  platform::NavMesh* nav = nullptr;
  platform::NavMeshBuildResult build;
};
