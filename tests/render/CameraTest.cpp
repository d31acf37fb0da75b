/*
 * Checks which camera counts as the scene's main one, and where a camera's view and projection put
 * points in the world. The first case adds cameras one by one and asks again as the scene changes,
 * so the order of creation is part of what it tests. The others set up one camera and compare its
 * results with values worked out by hand.
 */
#include "EngineFixture.h"
#include "platform/render/Camera.h"

using namespace platform;

namespace {

using CameraTest = EngineFixture;

TEST_F(CameraTest, MainIsTheFirstTaggedCameraElseTheFirstCamera) {
  EXPECT_EQ(Camera::Main(*scene), nullptr);
  auto& ui = scene->CreateObject("UiCamera").AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(*scene), &ui);
  SceneObject& offObject = scene->CreateObject("Inactive");
  offObject.AddComponent<Camera>().isMain = true;
  offObject.SetActive(false);
  auto& disabled = scene->CreateObject("Disabled").AddComponent<Camera>();
  disabled.isMain = true;
  disabled.SetEnabled(false);
  EXPECT_EQ(Camera::Main(*scene), &ui) << "inactive or disabled cameras do not count";
  auto& match = scene->CreateObject("MatchCamera").AddComponent<Camera>();
  match.isMain = true;
  scene->CreateObject("Later").AddComponent<Camera>().isMain = true;
  EXPECT_EQ(Camera::Main(*scene), &match);
}

TEST_F(CameraTest, WorldPointsLandWhereTheViewShowsThem) {
  auto& cam = scene->CreateObject("Camera").AddComponent<Camera>();
  cam.fieldOfView = 90.f;
  cam.GetTransform().SetPosition({0, 1, -10});
  cam.GetTransform().LookAt({0, 1, 0});
  struct Case {
    glm::vec3 world;
    // x and y run from 0 to 1, left to right and bottom to top, and z is the distance along the
    // view. A point 10 to the left is half of the half width 20, so x is 0.25; one 5 behind the
    // camera gets z = -5.
    glm::vec3 viewport;
  };
  // At 90 degrees and aspect 2, the view at distance 10 spans ±20 across and ±10 up and down.
  const Case perspective[] = {
      {{0, 1, 0}, {0.5f, 0.5f, 10.f}},  {{20, 1, 0}, {1.f, 0.5f, 10.f}}, {{-10, 1, 0}, {0.25f, 0.5f, 10.f}},
      {{0, 11, 0}, {0.5f, 1.f, 10.f}},  {{0, 1, -15}, {0.5f, 0.5f, -5.f}},
  };
  for (const Case& c : perspective) {
    const glm::vec3 v = cam.WorldToViewportPoint(c.world, 2.f);
    EXPECT_NEAR(glm::distance(v, c.viewport), 0.f, 1e-4f) << c.world.x << "," << c.world.y << "," << c.world.z;
  }
  cam.orthographic = true;
  cam.orthographicSize = 4.f;
  // orthographicSize is half the view's height: 4 up and down, 8 across at aspect 2, whatever the
  // distance. y = -3 is 4 below the camera, on the bottom edge.
  const Case ortho[] = {{{8, 1, 50}, {1.f, 0.5f, 60.f}}, {{0, -3, 0}, {0.5f, 0.f, 10.f}}};
  for (const Case& c : ortho) {
    const glm::vec3 v = cam.WorldToViewportPoint(c.world, 2.f);
    EXPECT_NEAR(glm::distance(v, c.viewport), 0.f, 1e-4f) << c.world.x << "," << c.world.y << "," << c.world.z;
  }
}

TEST_F(CameraTest, ClipDepthRunsFromNearToFar) {
  auto& cam = scene->CreateObject("Camera").AddComponent<Camera>();
  cam.nearClipPlane = 0.5f;
  cam.farClipPlane = 100.f;
  cam.GetTransform().SetLocalScale({3, 3, 3});  // scale never reaches the view
  const glm::mat4 vp = cam.ProjectionMatrix(1.5f) * cam.ViewMatrix();
  const auto depth = [&](float z) {
    const glm::vec4 c = vp * glm::vec4(0, 0, z, 1);
    return c.z / c.w;
  };
  EXPECT_NEAR(depth(0.5f), -1.f, 1e-4f);
  EXPECT_NEAR(depth(100.f), 1.f, 1e-4f);
}

}  // namespace
