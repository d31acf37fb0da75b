#include <cmath>
#include <functional>

#include "PhysicsFixture.h"

using namespace platform;

namespace {

using PhysicsCapsule = PhysicsFixture;
using Names = std::vector<std::string>;

constexpr float kSkin = 0.01f;
constexpr float kTol = 1e-3f;

glm::vec3 Feet(const CharacterCapsule& c) { return c.GetTransform().Position(); }

// The fighter-sized capsule (radius 0.5, feet at the origin) and a wall whose face is the plane
// x = 1.5; flush with the skin means the feet end at x = 1.5 - 0.5 - 0.01.
TEST_F(PhysicsCapsule, SlidesAlongAWallFlushWithTheSkin) {
  struct Case {
    glm::vec3 delta;
    glm::vec3 end;
    CollisionFlags flags;
  };
  const float flush = 1.5f - 0.5f - kSkin;
  const Case cases[] = {
      {{3.f, 0.f, 2.f}, {flush, 0.f, 2.f}, CollisionFlags::Sides},    // slanted: tangent kept
      {{3.f, 0.f, -0.4f}, {flush, 0.f, -0.4f}, CollisionFlags::Sides},
      {{1.2f, 0.f, 5.f}, {flush, 0.f, 5.f}, CollisionFlags::Sides},   // grazing
      {{3.f, 0.f, 0.f}, {flush, 0.f, 0.f}, CollisionFlags::Sides},    // head on: stops
      {{0.8f, 0.f, 3.f}, {0.8f, 0.f, 3.f}, CollisionFlags::None},     // stops short of it
      {{-2.f, 0.f, 1.f}, {-2.f, 0.f, 1.f}, CollisionFlags::None},     // moving away
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "delta " << c.delta.x << "," << c.delta.z);
    scene = &engine->LoadScene("Wall", [](Scene&) {});
    Box("Wall", {2.f, 2.f, 0.f}, {1.f, 4.f, 40.f});
    CharacterCapsule& capsule = Character("Fighter", {0.f, 0.f, 0.f});
    EXPECT_EQ(capsule.Move(c.delta), c.flags);
    EXPECT_EQ(capsule.Flags(), c.flags);
    const glm::vec3 end = Feet(capsule);
    EXPECT_NEAR(end.x, c.end.x, kTol);
    EXPECT_NEAR(end.y, c.end.y, kTol);
    EXPECT_NEAR(end.z, c.end.z, kTol);
  }
}

TEST_F(PhysicsCapsule, BoxBlocksItFromEverySideAndPushingOnChangesNothing) {
  Box("Crate", {0.f, 0.5f, 3.f}, glm::vec3(1.f));  // near face z = 2.5, 1 high
  CharacterCapsule& capsule = Character("Fighter", {0.f, 0.f, 0.f});
  EXPECT_EQ(capsule.Move({0.f, 0.f, 5.f}), CollisionFlags::Sides);
  EXPECT_NEAR(Feet(capsule).z, 2.5f - 0.5f - kSkin, kTol);
  for (int i = 0; i < 10; ++i) capsule.Move({0.f, 0.f, 0.1f});
  EXPECT_NEAR(Feet(capsule).z, 2.5f - 0.5f - kSkin, kTol) << "no creeping into the box";
  EXPECT_EQ(capsule.Flags(), CollisionFlags::Sides);
  EXPECT_NEAR(Feet(capsule).y, 0.f, kTol) << "a box higher than the step is not climbed";

  // Onto it from above: the capsule lands on top; then from below it hits the bottom.
  capsule.GetTransform().SetPosition({0.f, 3.f, 3.f});
  EXPECT_EQ(capsule.Move({0.f, -5.f, 0.f}), CollisionFlags::Below);
  EXPECT_NEAR(Feet(capsule).y, 1.f + kSkin, kTol);
  EXPECT_TRUE(capsule.IsGrounded());
  capsule.GetTransform().SetPosition({0.f, -4.f, 3.f});
  EXPECT_EQ(capsule.Move({0.f, 5.f, 0.f}), CollisionFlags::Above);
  EXPECT_NEAR(Feet(capsule).y, -2.f - kSkin, kTol);
  EXPECT_FALSE(capsule.IsGrounded());
}

TEST_F(PhysicsCapsule, PassesThroughTriggersItsOwnCollidersAndMaskedLayers) {
  const std::function<void(PhysicsFixture&, CharacterCapsule&)> cases[] = {
      [](PhysicsFixture& f, CharacterCapsule&) {
        f.Box("Trigger", {0.f, 1.f, 2.f}, {4.f, 4.f, 1.f}).isTrigger = true;
      },
      [](PhysicsFixture&, CharacterCapsule& c) {
        auto& shield = c.Object().AddComponent<BoxCollider>();
        shield.center = {0.f, 1.f, 0.9f};
        shield.size = glm::vec3(0.6f);
      },
      [](PhysicsFixture& f, CharacterCapsule& c) {
        SceneObject& hand = f.CurrentScene().CreateObject("Hand", &c.GetTransform());
        hand.GetTransform().SetLocalPosition({0.f, 1.f, 1.f});
        hand.AddComponent<SphereCollider>().radius = 0.3f;
      },
      [](PhysicsFixture& f, CharacterCapsule& c) {
        f.Box("OtherLayer", {0.f, 1.f, 2.f}, {4.f, 4.f, 1.f}, 5);
        c.collisionMask = ~LayerMask::Of({5});
      },
  };
  int index = 0;
  for (const auto& build : cases) {
    SCOPED_TRACE(index++);
    scene = &engine->LoadScene("PassThrough", [](Scene&) {});
    CharacterCapsule& capsule = Character("Fighter", {0.f, 0.f, 0.f});
    build(*this, capsule);
    EXPECT_EQ(capsule.Move({0.f, 0.f, 4.f}), CollisionFlags::None);
    EXPECT_NEAR(Feet(capsule).z, 4.f, 1e-6f);
  }
}

TEST_F(PhysicsCapsule, OtherCapsulesBlockIt) {
  Character("Enemy", {0.f, 0.f, 3.f});
  CharacterCapsule& capsule = Character("Fighter", {0.f, 0.f, 0.f});
  EXPECT_EQ(capsule.Move({0.f, 0.f, 5.f}), CollisionFlags::Sides);
  EXPECT_NEAR(Feet(capsule).z, 3.f - 1.f - kSkin, kTol);
}

// Fighters walk on flat ground: touching the floor must neither slow, lift nor flag a move.
TEST_F(PhysicsCapsule, GlidesOverFlatGroundWithoutFlagsOrDrift) {
  Box("Floor", {0.f, -0.5f, 0.f}, {40.f, 1.f, 40.f});
  CharacterCapsule& capsule = Character("Fighter", {0.f, 0.f, 0.f});
  int flagged = 0;
  for (int i = 0; i < 120; ++i)
    if (capsule.Move({0.05f, 0.f, -0.03f}) != CollisionFlags::None) ++flagged;
  EXPECT_EQ(flagged, 0);
  EXPECT_NEAR(Feet(capsule).x, 6.f, 1e-4f);
  EXPECT_NEAR(Feet(capsule).z, -3.6f, 1e-4f);
  EXPECT_EQ(Feet(capsule).y, 0.f);
  EXPECT_EQ(capsule.Move({0.f, -1.f, 0.f}), CollisionFlags::Below);
  EXPECT_NEAR(Feet(capsule).y, kSkin, kTol) << "pressed onto the floor it settles a skin above";
}

// Ledges across the path, on a floor whose top is y = 0; the capsule moves 2 along +X once.
TEST_F(PhysicsCapsule, StepsOntoLedgesNoHigherThanItsStepOffset) {
  struct Case {
    float ledge;
    float stepOffset;
    bool climbs;
  };
  const Case cases[] = {
      {0.2f, 0.3f, true}, {0.29f, 0.3f, true}, {0.4f, 0.3f, false},
      {0.2f, 0.f, false}, {0.6f, 0.7f, true},  {1.5f, 0.3f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "ledge " << c.ledge << ", step " << c.stepOffset);
    scene = &engine->LoadScene("Ledge", [](Scene&) {});
    Box("Floor", {0.f, -0.5f, 0.f}, {40.f, 1.f, 40.f});
    Box("Ledge", {3.f, c.ledge * 0.5f, 0.f}, {4.f, c.ledge, 4.f});  // side at x = 1
    CharacterCapsule& capsule = Character("Fighter", {0.f, 0.f, 0.f});
    capsule.stepOffset = c.stepOffset;
    const CollisionFlags flags = capsule.Move({2.f, 0.f, 0.f});
    const glm::vec3 end = Feet(capsule);
    if (c.climbs) {
      EXPECT_NEAR(end.x, 2.f, kTol);
      EXPECT_NEAR(end.y, c.ledge + kSkin, kTol);
      EXPECT_TRUE(HasFlags(flags, CollisionFlags::Below));
    } else {
      EXPECT_LT(end.x, 1.f - 0.3f);
      EXPECT_NEAR(end.y, 0.f, kTol);
      EXPECT_TRUE(HasFlags(flags, CollisionFlags::Sides));
    }
  }
}

// A ramp (a turned box) rising along +X from x = 1; 25 moves of 0.1 towards it. The slope
// limit is 45 degrees.
TEST_F(PhysicsCapsule, WalksUpGentleSlopesButNotSteepOnes) {
  struct Case {
    float degrees;
    bool climbs;
  };
  for (const Case c : {Case{25.f, true}, Case{44.f, true}, Case{46.f, false}, Case{70.f, false}}) {
    SCOPED_TRACE(testing::Message() << c.degrees << " degrees");
    scene = &engine->LoadScene("Ramp", [](Scene&) {});
    Box("Floor", {0.f, -0.5f, 0.f}, {40.f, 1.f, 40.f});
    // A 10-long slab turned about Z, its lower top edge resting on the floor at x = 1.
    const float a = glm::radians(c.degrees);
    BoxCollider& ramp = Box("Ramp", {0.f, 0.f, 0.f}, {10.f, 1.f, 6.f});
    ramp.GetTransform().SetEulerAngles({0.f, 0.f, c.degrees});
    const glm::vec3 lowerTopEdge = ramp.GetTransform().TransformPoint({-5.f, 0.5f, 0.f});
    ramp.GetTransform().SetPosition(glm::vec3(1.f, 0.f, 0.f) - lowerTopEdge);
    CharacterCapsule& capsule = Character("Fighter", {0.f, 0.f, 0.f});
    for (int i = 0; i < 25; ++i) capsule.Move({0.1f, 0.f, 0.f});
    const glm::vec3 end = Feet(capsule);
    if (c.climbs) {
      EXPECT_GT(end.x, 1.5f);
      // Resting on the slope one skin off it: the sphere of the lower cap touches the plane.
      const float onSlope = (end.x - 1.f) * std::tan(a) + (0.5f + kSkin) / std::cos(a) - 0.5f;
      EXPECT_NEAR(end.y, onSlope, 2e-3f);
      EXPECT_TRUE(capsule.IsGrounded());
    } else {
      EXPECT_LT(end.x, 1.f);
      EXPECT_NEAR(end.y, 0.f, kTol);
    }
    EXPECT_EQ(Overlap(end + glm::vec3(0.f, 1.f, 0.f), 0.49f, LayerMask::All()), Names{"Fighter"})
        << "never inside the ramp";
  }
}

TEST_F(PhysicsCapsule, IsAColliderOnItsLayerUntilDisabled) {
  CharacterCapsule& enemy = Character("Enemy", {0.f, 0.f, 4.f}, 8);
  const LayerMask enemies = LayerMask::Of({8});
  EXPECT_EQ(Overlap({0.f, 1.f, 0.f}, 3.6f, enemies), Names{"Enemy"});
  EXPECT_EQ(Overlap({0.f, 1.f, 0.f}, 3.6f, LayerMask::Of({9})), Names{});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(*scene, {0.f, 1.f, 0.f}, {0.f, 0.f, 1.f}, 10.f, enemies, &hit));
  EXPECT_EQ(hit.collider, &enemy);
  EXPECT_NEAR(hit.distance, 3.5f, kTol);

  // Its death switches it off: out of every query, and its moves do nothing.
  enemy.SetEnabled(false);
  EXPECT_FALSE(enemy.InWorld());
  EXPECT_EQ(Overlap({0.f, 1.f, 0.f}, 10.f), Names{});
  EXPECT_FALSE(Physics::Raycast(*scene, {0.f, 1.f, 0.f}, {0.f, 0.f, 1.f}, 10.f));
  LogCapture log;
  EXPECT_EQ(enemy.Move({1.f, 0.f, 0.f}), CollisionFlags::None);
  EXPECT_EQ(enemy.Move({1.f, 0.f, 0.f}), CollisionFlags::None);
  EXPECT_NEAR(Feet(enemy).x, 0.f, 1e-6f);
  EXPECT_EQ(log.Lines().size(), 1u) << "one line, not one a frame";

  // A blocker that is switched off no longer blocks.
  CharacterCapsule& fighter = Character("Fighter", {0.f, 0.f, 0.f});
  EXPECT_EQ(fighter.Move({0.f, 0.f, 6.f}), CollisionFlags::None);
}

// What the match controller does with the player's fighter at a wave's spawn point.
TEST_F(PhysicsCapsule, TeleportWhileDisabledLandsExactlyAtTheNewPlace) {
  Box("Wall", {5.f, 1.f, 0.f}, {1.f, 4.f, 40.f});  // between the old and the new place
  CharacterCapsule& capsule = Character("Player", {0.f, 0.f, 0.f}, 3);
  const glm::vec3 spawn{9.25f, 0.f, -3.5f};
  const glm::quat facing = QuatFromEuler({0.f, 210.f, 0.f});

  capsule.SetEnabled(false);
  capsule.GetTransform().SetPosition(spawn);
  capsule.GetTransform().SetRotation(facing);
  capsule.SetEnabled(true);
  Frames(1);

  EXPECT_EQ(Feet(capsule), spawn) << "exactly, not swept or slid there";
  EXPECT_EQ(Overlap(spawn + glm::vec3(0.f, 1.f, 0.f), 0.1f), Names{"Player"});
  EXPECT_EQ(Overlap({0.f, 1.f, 0.f}, 0.1f), Names{}) << "nothing left at the old place";
  EXPECT_EQ(capsule.Move({0.f, 0.f, 1.f}), CollisionFlags::None);
  EXPECT_EQ(Feet(capsule), spawn + glm::vec3(0.f, 0.f, 1.f)) << "moves on from the new place";
  EXPECT_EQ(capsule.Move({-5.f, 0.f, 0.f}), CollisionFlags::Sides) << "the wall is now behind";
  EXPECT_NEAR(Feet(capsule).x, 5.5f + 0.5f + kSkin, kTol);
}

TEST_F(PhysicsCapsule, ScaledObjectMovesAScaledCapsule) {
  Box("Wall", {3.f, 2.f, 0.f}, {1.f, 4.f, 40.f});  // face at x = 2.5
  CharacterCapsule& capsule = Character("Giant", {0.f, 0.f, 0.f});
  capsule.GetTransform().SetLocalScale({2.f, 1.f, 1.5f});  // radius 0.5 × 2
  EXPECT_EQ(capsule.Move({3.f, 0.f, 0.f}), CollisionFlags::Sides);
  EXPECT_NEAR(Feet(capsule).x, 2.5f - 1.f - kSkin, kTol);
}

}  // namespace
