/*
 * Drives NavMeshAgent objects over the walled floor of NavArena and checks how they walk, brake,
 * turn, keep apart and react to being disabled, moved or cut off from their goal. A typical test
 * makes an agent, gives it a destination, steps time with Frames, then reads position, velocity
 * and path state. NavAgent is an alias of the fixture that gives the suite its name. One test
 * builds its own engine so as to begin without a mesh, and the last uses a Chaser component that
 * steers an agent by repeated path queries.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "NavArena.h"
#include "platform/core/Log.h"
#include "platform/nav/NavPath.h"
#include "platform/time/Clock.h"

using namespace platform;

namespace {

// Distance on the ground plane; height is left out, so a vertical offset does not count as being
// away from the goal.
float Across(const glm::vec3& a, const glm::vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Heading about the vertical axis: 0 when facing +Z and 90 when facing +X, since the arguments are
// x then z.
float YawDegrees(const Transform& t) {
  const glm::vec3 f = t.Forward();
  return glm::degrees(std::atan2(f.x, f.z));
}

// Inside the wall's footprint grown by `clearance`.
bool NearWall(const glm::vec3& p, float clearance) {
  // 0.2 is half the wall's 0.4 m thickness. With a clearance of 0.3 the band is |x| < 0.5, and the
  // part of the gap left free shrinks from z 2..5 to z 2.3..4.7. The wall reaches the floor's
  // edges, so its outer ends need no test.
  const bool inX = std::fabs(p.x - NavArena::kWallX) < 0.2f + clearance;
  const bool southPart = p.z < NavArena::kGapMinZ + clearance;
  const bool northPart = p.z > NavArena::kGapMaxZ - clearance;
  return inX && (southPart || northPart);
}

}  // namespace

using NavAgent = NavArena;

TEST_F(NavAgent, HaltsAtTheStoppingDistanceWithinItsSpeedAndAcceleration) {
  struct Case {
    float speed, acceleration, stoppingDistance;
    double step;
  };
  const std::vector<Case> cases = {
      {3.5f, 8.f, 0.f, kStep},           // the defaults, to the very point
      {6.f, 2.f, 1.5f, kStep},           // sluggish: braking starts far out
      {3.5f, 0.f, 1.f, kStep},           // no acceleration limit: full speed, then a dead stop
      {5.f, 4.f, 2.f, 1.0 / 3.0},        // the longest frame the clock allows
  };
  const glm::vec3 start{-8.f, 0.f, -8.f}, goal{-8.f, 0.f, 8.f};
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE("case " + std::to_string(index));
    // Settings are applied by the callback while the object is still inactive, so the agent is
    // enabled with them already in place.
    NavMeshAgent& agent = MakeAgent("Runner" + std::to_string(index++), start, [&](NavMeshAgent& a) {
      a.speed = c.speed;
      a.acceleration = c.acceleration;
      a.stoppingDistance = c.stoppingDistance;
    });
    ASSERT_TRUE(agent.SetDestination(goal));
    // The remaining distance runs to the goal itself, 16 m from z -8 to z 8, and does not subtract
    // the stopping distance.
    EXPECT_NEAR(agent.RemainingDistance(), 16.f, 1e-3f);

    float closest = 1e9f, fastest = 0.f, hardestChange = 0.f;
    glm::vec3 lastVelocity{0.f};
    int frames = 0, still = 0;
    // Five frames at rest in a row count as halted, so a single slow frame does not end the run;
    // 2000 frames bound it if the agent never settles.
    while (frames < 2000 && still < 5) {
      Frames(1, c.step);
      ++frames;
      const glm::vec3 v = agent.Velocity();
      closest = std::min(closest, Across(agent.GetTransform().Position(), goal));
      fastest = std::max(fastest, glm::length(v));
      // Velocity change over the frame's length is the acceleration used. At 4 m/s² and a third of
      // a second, one frame may change the velocity by at most about 1.33 m/s.
      hardestChange = std::max(hardestChange, glm::length(v - lastVelocity) / static_cast<float>(c.step));
      lastVelocity = v;
      still = glm::length(v) < 1e-3f ? still + 1 : 0;
    }
    // The resting frames at the end are taken off, so the time runs up to the halt.
    const float seconds = static_cast<float>((frames - still) * c.step);
    const float d = 16.f - c.stoppingDistance;
    // Shortest possible time. Speeding up and braking each cover v²/2a, so top speed is reached
    // only if d exceeds v²/a. The defaults need 1.53 m of 16, giving 16/3.5 + 3.5/8 = 5.0 s. The
    // sluggish case would need 18 m but has 14.5, so it brakes halfway: 2·sqrt(14.5/2) = 5.4 s.
    const float ideal = c.acceleration <= 0.f ? d / c.speed
                        : d > c.speed * c.speed / c.acceleration ? d / c.speed + c.speed / c.acceleration
                                                                 : 2.f * std::sqrt(d / c.acceleration);
    // The closest approach is used because the final position alone would hide an agent that ran
    // past and came back.
    EXPECT_GE(closest, c.stoppingDistance - 0.02f) << "overshot";
    EXPECT_NEAR(Across(agent.GetTransform().Position(), goal), c.stoppingDistance, 0.05f);
    EXPECT_NEAR(agent.RemainingDistance(), c.stoppingDistance, 0.05f);
    // Game code asks "within the stopping distance?" of a halted agent: it must be.
    EXPECT_LE(glm::distance(agent.GetTransform().Position(), goal), std::max(c.stoppingDistance, 1e-3f));
    // Arriving does not clear the path; the agent still has one while it stands at its goal.
    EXPECT_TRUE(agent.HasPath());
    EXPECT_LE(fastest, c.speed + 1e-3f);
    // Zero means no limit, so there is no bound to check in that case.
    if (c.acceleration > 0.f) {
      EXPECT_LE(hardestChange, c.acceleration * 1.001f);
    }
    EXPECT_GE(seconds, ideal * 0.97f);
    EXPECT_LE(seconds, ideal * 1.1f + 0.25f) << "crawled in";
    EXPECT_NEAR(agent.GetTransform().Position().y, 0.f, 1e-3f);
    agent.Object().SetActive(false);  // out of the next case's way
  }
}

TEST_F(NavAgent, WalksRoundTheWallKeepingClearOfIt) {
  NavMeshAgent& agent = MakeAgent("Walker", {-5.f, 0.f, -5.f});
  ASSERT_TRUE(agent.SetDestination({5.f, 0.f, -5.f}));
  EXPECT_EQ(agent.PathStatus(), NavPathStatus::Complete);
  // Rounding the gap's south corners half a metre clear bends the path at (-0.7, 2.5) and (0.7,
  // 2.5): 8.65 + 1.4 + 8.65 = 18.7 m. A straight line through the wall would be 10.
  EXPECT_NEAR(agent.RemainingDistance(), 18.7f, 0.35f);
  bool passedTheGap = false;
  // Ten seconds, against about 5.8 needed for 18.7 m at the default 3.5 m/s with 8 m/s² to start
  // and stop.
  for (int i = 0; i < 600; ++i) {
    Frames(1);
    const glm::vec3 p = agent.GetTransform().Position();
    ASSERT_FALSE(NearWall(p, 0.3f)) << "frame " << i << " at " << p.x << ", " << p.z;
    // At 3.5 m/s a frame covers under 0.06 m, so the agent cannot step over this 0.2 m wide band
    // unseen.
    passedTheGap = passedTheGap || (std::fabs(p.x) < 0.1f && p.z > kGapMinZ && p.z < kGapMaxZ);
  }
  EXPECT_TRUE(passedTheGap);
  EXPECT_LT(Across(agent.GetTransform().Position(), {5.f, 0.f, -5.f}), 0.01f);
  EXPECT_NEAR(agent.RemainingDistance(), 0.f, 0.01f);
}

TEST_F(NavAgent, TurnsTowardsItsVelocityAtItsAngularSpeedOnlyWhenAllowed) {
  NavMeshAgent& turning = MakeAgent("Turning", {-9.f, 0.f, -8.f}, [](NavMeshAgent& a) { a.angularSpeed = 90.f; });
  NavMeshAgent& fixed = MakeAgent("Fixed", {-9.f, 0.f, -4.f}, [](NavMeshAgent& a) {
    a.angularSpeed = 90.f;
    a.updateRotation = false;
  });
  // Both face +Z and walk towards +X.
  ASSERT_TRUE(turning.SetDestination({-1.5f, 0.f, -8.f}));
  ASSERT_TRUE(fixed.SetDestination({-1.5f, 0.f, -4.f}));
  Frames(30);  // half a second at 90 degrees a second
  EXPECT_NEAR(YawDegrees(turning.GetTransform()), 45.f, 2.f);
  // At this rate 90 more frames could turn it a further 135 degrees; it must settle at 90, the
  // direction of its velocity.
  Frames(90);
  EXPECT_NEAR(YawDegrees(turning.GetTransform()), 90.f, 0.5f);
  EXPECT_NEAR(YawDegrees(fixed.GetTransform()), 0.f, 1e-4f);
  EXPECT_GT(fixed.GetTransform().Position().x, -5.f) << "it still walks";

  // Switched on again, it turns from where it was left.
  fixed.updateRotation = true;
  // One frame at 90 degrees a second is 1.5 degrees, so the rotation must not jump to catch up on
  // the time it was off.
  Frames(1);
  EXPECT_NEAR(YawDegrees(fixed.GetTransform()), 1.5f, 0.1f);
}

TEST_F(NavAgent, DisabledAgentLeavesTheMeshAndIsPlacedAgainWhenEnabled) {
  NavMeshAgent& agent = MakeAgent("Agent", {-8.f, 0.f, -8.f});
  ASSERT_TRUE(agent.SetDestination({-8.f, 0.f, 8.f}));
  Frames(30);
  // Disabling drops the path and the velocity as well as the place on the mesh, so enabling again
  // does not resume the walk.
  agent.SetEnabled(false);
  const glm::vec3 stoppedAt = agent.GetTransform().Position();
  EXPECT_FALSE(agent.IsOnNavMesh());
  EXPECT_FALSE(agent.HasPath());
  EXPECT_EQ(agent.Velocity(), glm::vec3(0.f));
  EXPECT_EQ(nav->AgentCount(), 0u);
  {
    // Captures within this block only, so the refused calls further down do not add to the count.
    LogCapture log;
    EXPECT_FALSE(agent.SetDestination({-8.f, 0.f, 8.f}));
    EXPECT_FALSE(agent.SetDestination({-8.f, 0.f, 8.f}));
    EXPECT_EQ(log.Lines().size(), 1u) << "one line, not one a call";
    EXPECT_TRUE(log.Contains("not on a navigation mesh"));
  }
  NavPath path;
  // Path queries and warps need a place on the mesh too, and fail without moving the object.
  EXPECT_FALSE(agent.CalculatePath({-8.f, 0.f, 8.f}, path));
  EXPECT_FALSE(agent.Warp({-6.f, 0.f, 6.f}));
  Frames(30);
  EXPECT_EQ(agent.GetTransform().Position(), stoppedAt);

  // Moved while disabled, and held above the floor: enabling puts it on the ground there.
  agent.GetTransform().SetPosition({-6.f, 0.8f, 6.f});
  agent.SetEnabled(true);
  EXPECT_TRUE(agent.IsOnNavMesh());
  EXPECT_FALSE(agent.HasPath());
  EXPECT_NEAR(glm::distance(agent.GetTransform().Position(), glm::vec3(-6.f, 0.f, 6.f)), 0.f, 1e-3f);
  Frames(30);
  EXPECT_NEAR(glm::distance(agent.GetTransform().Position(), glm::vec3(-6.f, 0.f, 6.f)), 0.f, 1e-3f);
  EXPECT_TRUE(agent.SetDestination({-8.f, 0.f, 8.f}));

  // Deactivating the object is the same as disabling the agent.
  agent.Object().SetActive(false);
  EXPECT_EQ(nav->AgentCount(), 0u);
}

TEST_F(NavAgent, TimeScaleFreezesOrSlowsAgents) {
  NavMeshAgent& agent = MakeAgent("Agent", {-8.f, 0.f, -8.f});
  ASSERT_TRUE(agent.SetDestination({-8.f, 0.f, 8.f}));
  // Top speed takes 3.5/8 = 0.44 s, so after one second the agent cruises, still far from where it
  // must brake.
  Frames(60);  // at top speed by now
  clock().SetTimeScale(0.f);
  const glm::vec3 frozenAt = agent.GetTransform().Position();
  const glm::vec3 frozenVelocity = agent.Velocity();
  Frames(60);
  // Exact equality: with no scaled time passing, not even rounding may change the position or the
  // velocity.
  EXPECT_EQ(agent.GetTransform().Position(), frozenAt);
  EXPECT_EQ(agent.Velocity(), frozenVelocity);

  clock().SetTimeScale(0.5f);
  Frames(1);
  // 3.5 · 0.5 / 60 = 0.029 m. Covering it on the first frame also shows that the velocity survived
  // the freeze, as a start from rest would be held back by the acceleration limit.
  EXPECT_NEAR(agent.GetTransform().Position().z - frozenAt.z, agent.speed * 0.5f * static_cast<float>(kStep), 1e-4f);
}

TEST_F(NavAgent, WarpPutsTheAgentOnTheMeshAndKeepsItsDestination) {
  NavMeshAgent& agent = MakeAgent("Agent", {-5.f, 0.f, -5.f}, [](NavMeshAgent& a) { a.baseOffset = 0.25f; });
  // The base offset lifts the object above the ground point the agent stands on, so on a floor at
  // 0 it sits at 0.25.
  EXPECT_NEAR(agent.GetTransform().Position().y, 0.25f, 1e-3f);
  const glm::vec3 goal{5.f, 0.f, -5.f};
  ASSERT_TRUE(agent.SetDestination(goal));
  Frames(20);

  // The height given is that of the ground; the agent adds its offset, hence 0.25 in the next
  // check.
  ASSERT_TRUE(agent.Warp({5.f, 0.f, 5.f}));
  EXPECT_NEAR(glm::distance(agent.GetTransform().Position(), glm::vec3(5.f, 0.25f, 5.f)), 0.f, 1e-3f);
  EXPECT_EQ(agent.Velocity(), glm::vec3(0.f));
  EXPECT_TRUE(agent.HasPath());
  EXPECT_NEAR(agent.RemainingDistance(), 10.f, 1e-2f) << "now straight down the east side";

  const glm::vec3 before = agent.GetTransform().Position();
  // The floor ends at z = 10, so there is no mesh near this point. The refused warp must leave the
  // agent where it was.
  EXPECT_FALSE(agent.Warp({0.f, 0.f, 40.f}));
  EXPECT_EQ(agent.GetTransform().Position(), before);

  RunUntilAtRest(agent, 600);
  EXPECT_LT(Across(agent.GetTransform().Position(), goal), 0.01f);
}

TEST_F(NavAgent, MovingTheObjectFromOutsidePlacesTheAgentThere) {
  NavMeshAgent& agent = MakeAgent("Agent", {-5.f, 0.f, -5.f});
  const glm::vec3 goal{-5.f, 0.f, 5.f};
  ASSERT_TRUE(agent.SetDestination(goal));
  Frames(10);
  // Written straight to the transform, without Warp; the agent notices on its next frame and plans
  // again from there to the same goal.
  agent.GetTransform().SetPosition({5.f, 0.f, 5.f});  // east of the wall
  Frames(1);
  EXPECT_LT(Across(agent.GetTransform().Position(), {5.f, 0.f, 5.f}), 0.1f) << "walks on from the new place";
  EXPECT_TRUE(agent.HasPath());
  RunUntilAtRest(agent, 900);
  EXPECT_LT(Across(agent.GetTransform().Position(), goal), 0.01f);

  // Nudged a little while walking (another system settling the object), it keeps its speed.
  ASSERT_TRUE(agent.SetDestination({-5.f, 0.f, -5.f}));
  Frames(60);
  const glm::vec3 speedBefore = agent.Velocity();
  // Five centimetres must not be treated like a jump to a new place: Warp sets the velocity to
  // zero, and a reset of that kind would show up as lost speed.
  agent.GetTransform().Translate({0.05f, 0.f, 0.f});
  Frames(1);
  EXPECT_NEAR(glm::length(agent.Velocity()), glm::length(speedBefore), 0.2f);
  EXPECT_TRUE(agent.HasPath());

  // Put down far from any ground, it leaves the mesh and says so once.
  LogCapture log;
  agent.GetTransform().SetPosition({0.f, 0.f, 40.f});
  Frames(3);
  EXPECT_FALSE(agent.IsOnNavMesh());
  // The agent leaves the object where it was put instead of pulling it back to the floor.
  EXPECT_EQ(agent.GetTransform().Position(), glm::vec3(0.f, 0.f, 40.f));
  EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(NavAgent, CalculatePathTellsReachableFromUnreachableWithoutMoving) {
  NavMeshAgent& agent = MakeAgent("Agent", {-5.f, 0.f, -5.f});
  NavPath path;
  // True is returned for a complete path only. A partial one gives false, so its status has to be
  // read from path, which each call overwrites.
  EXPECT_TRUE(agent.CalculatePath({5.f, 0.f, -5.f}, path));
  EXPECT_EQ(path.Status(), NavPathStatus::Complete);
  EXPECT_FALSE(agent.CalculatePath({16.f, 0.f, 0.f}, path));
  EXPECT_EQ(path.Status(), NavPathStatus::Partial);
  EXPECT_FALSE(agent.CalculatePath({0.f, 0.f, 40.f}, path));
  EXPECT_EQ(path.Status(), NavPathStatus::Invalid);
  Frames(10);
  // The queries fill the caller's path alone; the agent gets no path of its own and stays put.
  EXPECT_FALSE(agent.HasPath());
  EXPECT_EQ(agent.GetTransform().Position(), glm::vec3(-5.f, 0.f, -5.f));
}

TEST_F(NavAgent, UnreachableDestinationLeadsToTheNearestReachablePoint) {
  NavMeshAgent& agent = MakeAgent("Agent", {5.f, 0.f, -5.f});
  // Unlike CalculatePath, this accepts a partial path, so callers who want full reach must ask
  // first.
  ASSERT_TRUE(agent.SetDestination({16.f, 0.f, 0.f}));  // on the island
  EXPECT_EQ(agent.PathStatus(), NavPathStatus::Partial);
  // A target nowhere near the mesh is refused and the walk goes on.
  EXPECT_FALSE(agent.SetDestination({0.f, 0.f, 40.f}));
  // Destination reports the point asked for, not the reachable point the path ends at.
  EXPECT_EQ(agent.Destination(), glm::vec3(16.f, 0.f, 0.f));
  RunUntilAtRest(agent, 600);
  // The floor ends at x = 10 and the agent halts half a metre inside that edge.
  EXPECT_NEAR(agent.GetTransform().Position().x, 9.5f, 0.25f);
  EXPECT_NEAR(agent.GetTransform().Position().z, 0.f, 1.f);  // on the polygon the search got closest with
  EXPECT_EQ(agent.PathStatus(), NavPathStatus::Partial);
}

TEST_F(NavAgent, StoppedOrResetAgentBrakesToAHalt) {
  NavMeshAgent& agent = MakeAgent("Agent", {-8.f, 0.f, -8.f});
  ASSERT_TRUE(agent.SetDestination({-8.f, 0.f, 8.f}));
  Frames(60);
  agent.isStopped = true;
  const float speedBefore = glm::length(agent.Velocity());
  Frames(1);
  // Stopping brakes at the agent's acceleration instead of at once: from 3.5 m/s the first frame
  // leaves 3.5 - 8/60 = 3.37.
  EXPECT_NEAR(glm::length(agent.Velocity()), speedBefore - agent.acceleration * static_cast<float>(kStep), 1e-3f);
  RunUntilAtRest(agent, 120);
  // isStopped only pauses, so clearing it resumes the walk without a new destination. ResetPath,
  // further down, gives the path up for good.
  EXPECT_TRUE(agent.HasPath());
  const float waitingAt = agent.GetTransform().Position().z;
  Frames(30);
  EXPECT_EQ(agent.GetTransform().Position().z, waitingAt);

  agent.isStopped = false;
  Frames(30);
  EXPECT_GT(agent.GetTransform().Position().z, waitingAt + 0.5f);
  agent.ResetPath();
  EXPECT_FALSE(agent.HasPath());
  EXPECT_EQ(agent.RemainingDistance(), 0.f);
  RunUntilAtRest(agent, 120);
  // The agent must end more than a metre short of its old goal at z = 8, so it did not walk on
  // there after the reset.
  EXPECT_LT(agent.GetTransform().Position().z, 8.f - 1.f);
}

TEST_F(NavAgent, TemplateCopiesWalkOnTheirOwn) {
  SceneObject& tmpl = scene->CreateObject("EnemyTemplate");
  // Inactive from before the agent is added, so the template itself takes no place on the mesh;
  // its copies have to be activated.
  tmpl.SetActive(false);
  NavMeshAgent& original = tmpl.AddComponent<NavMeshAgent>();
  original.speed = 2.f;
  original.stoppingDistance = 0.5f;

  SceneObject& a = scene->Instantiate(tmpl, {-8.f, 0.f, -8.f}, glm::quat(1.f, 0.f, 0.f, 0.f));
  SceneObject& b = scene->Instantiate(tmpl, {8.f, 0.f, 8.f}, glm::quat(1.f, 0.f, 0.f, 0.f));
  a.SetActive(true);
  b.SetActive(true);
  EXPECT_EQ(nav->AgentCount(), 2u);
  NavMeshAgent& agentA = *a.GetComponent<NavMeshAgent>();
  NavMeshAgent& agentB = *b.GetComponent<NavMeshAgent>();
  EXPECT_EQ(agentA.speed, 2.f);
  ASSERT_TRUE(agentA.SetDestination({-8.f, 0.f, -2.f}));
  ASSERT_TRUE(agentB.SetDestination({2.f, 0.f, 8.f}));
  float fastest = 0.f;
  // Each copy has 5.5 m to go before its stopping distance, about 3 s at 2 m/s; 300 frames give it
  // 5.
  for (int i = 0; i < 300; ++i) {
    Frames(1);
    fastest = std::max({fastest, glm::length(agentA.Velocity()), glm::length(agentB.Velocity())});
  }
  EXPECT_NEAR(Across(a.GetTransform().Position(), {-8.f, 0.f, -2.f}), 0.5f, 0.05f);
  EXPECT_NEAR(Across(b.GetTransform().Position(), {2.f, 0.f, 8.f}), 0.5f, 0.05f);
  EXPECT_LE(fastest, 2.f + 1e-3f);
  EXPECT_FALSE(original.IsOnNavMesh());

  // A copy of an agent that is walking starts at rest, with no path, and the original walks on.
  ASSERT_TRUE(agentA.SetDestination({-8.f, 0.f, 8.f}));
  Frames(5);
  // Copied from an active object, so it is on the mesh at once without SetActive. Settings carry
  // over to a copy, but the walk in progress must not.
  SceneObject& c = scene->Instantiate(a, {-3.f, 0.f, -8.f}, glm::quat(1.f, 0.f, 0.f, 0.f));
  NavMeshAgent& agentC = *c.GetComponent<NavMeshAgent>();
  EXPECT_EQ(nav->AgentCount(), 3u);
  EXPECT_TRUE(agentC.IsOnNavMesh());
  EXPECT_FALSE(agentC.HasPath());
  Frames(30);
  EXPECT_EQ(Across(c.GetTransform().Position(), {-3.f, 0.f, -8.f}), 0.f);
  EXPECT_TRUE(agentA.HasPath());
  scene->Destroy(c);
  // The destroyed copy is checked for only after a frame has run.
  Frames(1);
  EXPECT_EQ(nav->AgentCount(), 2u);
}

TEST_F(NavAgent, AgentsKeepTheirDistanceFromEachOther) {
  std::vector<NavMeshAgent*> crowd;
  for (int i = 0; i < 3; ++i)
    crowd.push_back(&MakeAgent("Crowd" + std::to_string(i), {-8.f + 2.f * static_cast<float>(i), 0.f, -8.f}));
  // One shared goal, which the three cannot all occupy, pushes them together at the end of their
  // walk.
  for (NavMeshAgent* agent : crowd) ASSERT_TRUE(agent->SetDestination({-5.f, 0.f, 0.f}));
  Frames(400);
  // Compares each pair once. Centres must stay 1 m apart, less 5 cm of tolerance.
  for (std::size_t i = 0; i < crowd.size(); ++i)
    for (std::size_t j = i + 1; j < crowd.size(); ++j)
      EXPECT_GE(Across(crowd[i]->GetTransform().Position(), crowd[j]->GetTransform().Position()), 1.f - 0.05f)
          << i << " and " << j;
}

TEST_F(NavAgent, RebuildingTheMeshKeepsAgentsAndTheirDestinations) {
  NavMeshAgent& agent = MakeAgent("Agent", {-8.f, 0.f, -8.f});
  ASSERT_TRUE(agent.SetDestination({-8.f, 0.f, 8.f}));
  Frames(20);
  // A crate dropped across the straight way: the agent walks round it.
  nav->AddObstacleBox({-8.f, 0.5f, 0.f}, {4.f, 1.f, 1.f});
  // Build uses the boxes added earlier as well, so the floor and wall need not be added again.
  ASSERT_TRUE(nav->Build().ok);
  EXPECT_TRUE(agent.HasPath());
  for (int i = 0; i < 600; ++i) {
    Frames(1);
    const glm::vec3 p = agent.GetTransform().Position();
    // The crate's half sizes, 2 and 0.5 m, each grown by 0.3 m of clearance.
    ASSERT_FALSE(std::fabs(p.x + 8.f) < 2.f + 0.3f && std::fabs(p.z) < 0.5f + 0.3f) << "frame " << i;
  }
  EXPECT_LT(Across(agent.GetTransform().Position(), {-8.f, 0.f, 8.f}), 0.01f);
}

// Has a suite name of its own because gtest does not let TEST and TEST_F share one.
TEST(NavAgentBeforeBuild, AgentWaitsOffTheMeshUntilItIsBuilt) {
  Engine engine(Engine::Def{});
  Scene& scene = engine.LoadScene("Empty", [](Scene&) {});
  SceneObject& obj = scene.CreateObject("Agent");
  obj.GetTransform().SetPosition({1.f, 0.5f, 1.f});
  NavMeshAgent& agent = obj.AddComponent<NavMeshAgent>();
  EXPECT_FALSE(agent.IsOnNavMesh());
  NavMesh& mesh = scene.Service<NavMesh>();
  // An enabled agent is counted even while it waits without a mesh, unlike a disabled one, which
  // is taken off the count.
  EXPECT_EQ(mesh.AgentCount(), 1u);
  engine.Frame(1.0 / 60.0);
  EXPECT_EQ(obj.GetTransform().Position(), glm::vec3(1.f, 0.5f, 1.f));

  mesh.AddWalkableBox({0.f, -0.5f, 0.f}, {10.f, 1.f, 10.f});
  // Build places waiting agents itself: no frame runs before the checks, yet the object has come
  // down from 0.5 to the floor's top at 0.
  ASSERT_TRUE(mesh.Build().ok);
  EXPECT_TRUE(agent.IsOnNavMesh());
  EXPECT_NEAR(obj.GetTransform().Position().y, 0.f, 1e-3f);
  EXPECT_TRUE(agent.SetDestination({3.f, 0.f, 1.f}));
}

namespace {

// The enemy's pattern: five times a second, steer for the target only if a complete path
// reaches it; otherwise keep the previous destination.
class Chaser : public Component {
 public:
  Ref<SceneObject> target;
  NavPath path;
  // Counts the queries that found no complete path, which lets the test tell a refusal from a
  // chase that never ran.
  int refused = 0;

  // The timer finds the method by this string, so it must match the one given to InvokeRepeating.
  Chaser() { RegisterCall("SetAgentDestination", &Chaser::SetAgentDestination); }

 protected:
  void OnStart() override { InvokeRepeating("SetAgentDestination", 0.f, 0.2f); }

 private:
  // Needs target to be set and a NavMeshAgent on the same object, as neither is checked.
  void SetAgentDestination() {
    NavMeshAgent* agent = Object().GetComponent<NavMeshAgent>();
    const glm::vec3 at = target->GetTransform().Position();
    // SetDestination alone would accept a partial path and send the agent to the nearest reachable
    // edge, so the complete path is asked for first.
    if (agent->CalculatePath(at, path))
      agent->SetDestination(at);
    else
      ++refused;
  }
};

}  // namespace

TEST_F(NavAgent, ChaserReachesFightingRangeOfAWalkingTargetAndIgnoresUnreachableOnes) {
  SceneObject& player = scene->CreateObject("Player");
  player.GetTransform().SetPosition({6.f, 0.f, -6.f});
  NavMeshAgent& enemy = MakeAgent("Enemy", {-6.f, 0.f, -6.f}, [](NavMeshAgent& a) { a.stoppingDistance = 1.5f; });
  Chaser& chaser = enemy.Object().AddComponent<Chaser>();
  // Set before any frame runs, since the repeating call starts with no delay and reads it.
  chaser.target = &player;

  // The player strolls north on the far side of the wall; the enemy must go round to it.
  bool inRange = false;
  for (int i = 0; i < 600 && !inRange; ++i) {
    // Moved directly at 0.5 m/s, with no agent of its own: at most 5 m in these 600 frames, so
    // from z -6 to -1.
    player.GetTransform().Translate({0.f, 0.f, 0.5f * static_cast<float>(kStep)});
    Frames(1);
    inRange = glm::distance(enemy.GetTransform().Position(), player.GetTransform().Position()) <= enemy.stoppingDistance;
  }
  ASSERT_TRUE(inRange);
  EXPECT_EQ(chaser.refused, 0);
  // The player now stands still. One second gives the chaser about five more queries to take up
  // the final position and halt, and it must remain in range.
  Frames(60);
  EXPECT_LE(glm::distance(enemy.GetTransform().Position(), player.GetTransform().Position()), enemy.stoppingDistance);

  // On the island the player cannot be reached: the enemy holds the last destination it had.
  const glm::vec3 lastDestination = enemy.Destination();
  player.GetTransform().SetPosition({16.f, 0.f, 0.f});
  // About five queries run in this second, each finding only a partial path to the island.
  Frames(60);
  EXPECT_GT(chaser.refused, 0);
  EXPECT_EQ(enemy.Destination(), lastDestination);
}
