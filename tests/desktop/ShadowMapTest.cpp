#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/backends/desktop/ShadowMap.h"

namespace {

using platform::ShadowMap;

// The game's fight camera: 6 up and 11 behind its focus, looking down at it.
platform::RenderView FollowCamera(glm::vec3 focus) {
  platform::RenderView view;
  view.pixels = {1280, 720};
  view.hasCamera = true;
  view.cameraPosition = focus + glm::vec3(0.f, 6.f, -11.f);
  view.view = glm::lookAt(view.cameraPosition, focus, glm::vec3(0.f, 1.f, 0.f));
  view.projection = glm::perspective(glm::radians(60.f), 16.f / 9.f, 0.3f, 200.f);
  view.viewProjection = view.projection * view.view;
  return view;
}

// Where a world point falls on the map, in texels.
glm::vec2 Texels(const ShadowMap::Box& box, glm::vec3 world) {
  const glm::vec4 clip = box.viewProjection * glm::vec4(world, 1.f);
  return (glm::vec2(clip) * 0.5f + 0.5f) * static_cast<float>(ShadowMap::kSize);
}

TEST(ShadowMapFit, TheBoxHoldsTheGroundSeenAndMovesByWholeTexelsAsTheCameraFollows) {
  const glm::vec3 sun = glm::normalize(glm::vec3(-0.35f, -1.f, 0.55f));
  const ShadowMap::Box first = ShadowMap::Fit(sun, FollowCamera({0.f, 0.f, 0.f}), 0.f);
  const glm::vec3 mark(3.3f, 0.f, 1.7f);
  const glm::vec2 firstMark = Texels(first, mark);
  for (const glm::vec3 focus : {glm::vec3(0.013f, 0.f, 0.f), glm::vec3(0.37f, 0.f, -0.21f), glm::vec3(-1.9f, 0.f, 2.6f),
                                glm::vec3(5.55f, 0.f, 7.05f)}) {
    const platform::RenderView view = FollowCamera(focus);
    const ShadowMap::Box box = ShadowMap::Fit(sun, view, 0.f);
    EXPECT_FLOAT_EQ(box.texel, first.texel) << "the box changed size following to " << focus.x << ", " << focus.z;
    // A fixed point of the world keeps its place within its texel: edges do not crawl.
    const glm::vec2 shift = Texels(box, mark) - firstMark;
    EXPECT_NEAR(shift.x, std::round(shift.x), 0.02f) << focus.x << ", " << focus.z;
    EXPECT_NEAR(shift.y, std::round(shift.y), 0.02f) << focus.x << ", " << focus.z;
    // The focus, the ground at the screen's bottom corners and a fighter's head there are inside.
    const glm::mat4 inverse = glm::inverse(view.viewProjection);
    for (const glm::vec2 corner : {glm::vec2(-1.f, -1.f), glm::vec2(1.f, -1.f)}) {
      const glm::vec4 a = inverse * glm::vec4(corner, -1.f, 1.f), b = inverse * glm::vec4(corner, 1.f, 1.f);
      const glm::vec3 from = glm::vec3(a) / a.w, to = glm::vec3(b) / b.w;
      const glm::vec3 ground = from + (to - from) * (from.y / (from.y - to.y));
      for (const glm::vec3 p : {focus, ground, ground + glm::vec3(0.f, 1.8f, 0.f)}) {
        const glm::vec4 clip = box.viewProjection * glm::vec4(p, 1.f);
        EXPECT_LT(glm::max(std::abs(clip.x), std::max(std::abs(clip.y), std::abs(clip.z))), 1.f)
            << p.x << ", " << p.y << ", " << p.z;
      }
    }
  }
}

}  // namespace
