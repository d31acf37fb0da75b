/*
 * Moves a fighter with a JoystickController driven by axis overrides and checks where the fighter
 * and the camera end up. SetUp links three scene objects, and Hold sets both axes, which stay set
 * until they are changed or cleared. Expected distances follow from a speed of 6 units a second
 * and 60 frames a second.
 */
#include <glm/gtc/epsilon.hpp>

#include "EngineFixture.h"
#include "platform/input/Input.h"
#include "platform/input/JoystickController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterCapsule.h"

using namespace platform;

namespace {

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) {
  EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, eps)))
      << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y << ", " << b.z << ")";
}

class JoystickControllerTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Input::Attach(*engine);
    fighter = &scene->CreateObject("Fighter");
    camera = &scene->CreateObject("Camera");
    controller = &scene->CreateObject("Controls").AddComponent<JoystickController>();
    controller->target = *fighter;
    controller->cameraObject = *camera;
    controller->speed = 6.f;
  }
  // The overrides are held by Input and not by the fixture, so they are cleared here before the
  // base class tears down.
  void TearDown() override {
    Input::ClearAxisOverride("Horizontal");
    Input::ClearAxisOverride("Vertical");
    EngineFixture::TearDown();
  }
  void Hold(float h, float v) {
    Input::SetAxisOverride("Horizontal", h);
    Input::SetAxisOverride("Vertical", v);
  }
  SceneObject* fighter = nullptr;
  SceneObject* camera = nullptr;
  JoystickController* controller = nullptr;
};

// The camera angles of the four arena sides: pushing forward always moves away from the camera.
TEST_F(JoystickControllerTest, SteeringTurnTurnsTheStickIntoTheCamerasFrame) {
  struct Case {
    float turn;
    glm::vec2 stick;
    glm::vec3 moved;
  };
  // The turn is clockwise seen from above: at 90 degrees stick up becomes +x and stick right
  // becomes -z.
  const Case cases[] = {
      {0, {0, 1}, {0, 0, 1}},   {0, {1, 0}, {1, 0, 0}},    {90, {0, 1}, {1, 0, 0}},
      {90, {1, 0}, {0, 0, -1}}, {180, {0, 1}, {0, 0, -1}}, {270, {0, 1}, {-1, 0, 0}},
  };
  for (const Case& c : cases) {
    // Back to the origin for each case, so the final position equals the distance moved.
    fighter->GetTransform().SetPosition({0, 0, 0});
    controller->steeringTurn = c.turn;
    Hold(c.stick.x, c.stick.y);
    Frames(10);  // 1/6 s at 6 units a second: one unit
    ExpectNear(fighter->GetTransform().Position(), c.moved);
    ExpectNear(fighter->GetTransform().Forward(), c.moved);
  }
}

TEST_F(JoystickControllerTest, DiagonalKeysMoveNoFasterThanAFullStick) {
  // The two axes together have length 1.414. Without a limit, one second would cover about 8.49
  // units instead of 6.
  Hold(1, 1);
  Frames(60);
  EXPECT_NEAR(glm::length(fighter->GetTransform().Position()), 6.f, 1e-3f);
}

TEST_F(JoystickControllerTest, CameraControlCarriesTheCameraOnlyWhileOn) {
  controller->followOffset = {-2, 3, 0};
  controller->lookAtOffset = {2.75f, 0, 0};
  fighter->GetTransform().SetPosition({5, 0, 5});
  Frames(1);
  // The fighter's (5, 0, 5) plus the follow offset (-2, 3, 0). The camera looks at the fighter
  // plus lookAtOffset, which is (7.75, 0, 5).
  ExpectNear(camera->GetTransform().Position(), {3, 3, 5});
  const glm::vec3 sight = glm::normalize(glm::vec3(7.75f, 0, 5) - glm::vec3(3, 3, 5));
  ExpectNear(camera->GetTransform().Forward(), sight);

  controller->cameraControlOn = false;
  // A camera that still followed would go to (-2, 3, 0).
  fighter->GetTransform().SetPosition({0, 0, 0});
  Frames(1);
  ExpectNear(camera->GetTransform().Position(), {3, 3, 5});
}

TEST_F(JoystickControllerTest, MovesThroughTheCapsuleSoWallsStopIt) {
  auto& capsule = fighter->AddComponent<CharacterCapsule>();
  capsule.radius = 0.5f;
  capsule.height = 2.f;
  // With a height of 2, a centre 1 up puts the capsule's bottom at the object's origin.
  capsule.center = {0, 1, 0};
  SceneObject& wall = scene->CreateObject("Wall");
  wall.GetTransform().SetPosition({0, 1, 3});
  wall.AddComponent<BoxCollider>().size = {10, 2, 1};
  Hold(0, 1);
  // Two seconds would carry the fighter 12 units with nothing in the way. The wall's near face is
  // at z = 3 - 0.5 = 2.5, and the radius of 0.5 stops the fighter near z = 2.
  Frames(120);
  EXPECT_LT(fighter->GetTransform().Position().z, 2.5f - 0.5f + 0.05f);
  EXPECT_GT(fighter->GetTransform().Position().z, 1.9f);
}

}  // namespace
