#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/backends/desktop/DesktopWindow.h"
#include "platform/backends/desktop/GpuResources.h"
#include "platform/backends/desktop/GlesRenderer.h"
#include "platform/backends/desktop/Screenshot.h"
#include "platform/core/Color32.h"
#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"

// One offscreen window and renderer for the whole suite (a GL context is slow to make), and
// a fresh engine with an empty scene per test. Without any GL context the suite is skipped.
class DesktopRenderFixture : public ::testing::Test {
 protected:
  static constexpr glm::ivec2 kPixels{320, 180};

  static void SetUpTestSuite() {
    // The tests never need a visible window; offscreen works with no display server at all.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    window = platform::DesktopWindow::Create({.width = kPixels.x, .height = kPixels.y, .vsync = false}, error);
    if (window) renderer = platform::GlesRenderer::Create({}, error);
    if (!renderer) {
      skipReason = "no OpenGL ES 3 context here: " + error;
      window.reset();
    }
  }
  static void TearDownTestSuite() {
    renderer.reset();
    window.reset();
  }

  void SetUp() override {
    if (!renderer) GTEST_SKIP() << skipReason;
    engine = std::make_unique<platform::Engine>(platform::Engine::Def{});
    scene = &engine->LoadScene("RenderTest", [](platform::Scene&) {});
    platform::Input::SetScreenSize(glm::vec2(kPixels));
  }
  void TearDown() override { engine.reset(); }

  // Runs `frames` frames (layout, particles), draws the scene and reads the picture back.
  void Render(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine->Frame(1.0 / 60.0);
    renderer->Render(scene, kPixels);
    pixels = platform::Screenshot::ReadPixels(kPixels);
    if (const char* dir = std::getenv("GUMBRAWL_RENDER_TEST_PNG")) {
      std::string error;
      const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
      platform::Screenshot::WritePng(std::string(dir) + "/" + info->name() + ".png", kPixels.x, kPixels.y, pixels,
                                     error);
    }
  }
  // The pixel at column x, row y counted from the top (as in the PNG).
  platform::Color32 At(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * kPixels.x + static_cast<std::size_t>(x)) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
  }
  // How many pixels of the box [x0, x1) × [y0, y1) (rows from the top) satisfy `test`.
  template <class Test>
  int Count(int x0, int y0, int x1, int y1, Test test) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += test(At(x, y)) ? 1 : 0;
    return n;
  }

  static inline std::unique_ptr<platform::DesktopWindow> window;
  static inline std::unique_ptr<platform::GlesRenderer> renderer;
  static inline std::string skipReason;
  std::unique_ptr<platform::Engine> engine;
  platform::Scene* scene = nullptr;
  std::vector<std::uint8_t> pixels;
};

// Channels within `tolerance` of the expected colour.
inline bool Near(platform::Color32 got, platform::Color32 want, int tolerance = 3) {
  const auto close = [tolerance](int a, int b) { return a - b <= tolerance && b - a <= tolerance; };
  return close(got.r, want.r) && close(got.g, want.g) && close(got.b, want.b);
}

namespace platform {
inline std::ostream& operator<<(std::ostream& os, Color32 c) {
  return os << "rgb(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
}
}  // namespace platform
