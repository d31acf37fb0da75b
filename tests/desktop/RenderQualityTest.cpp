/*
 * Checks how a renderer's name and the context's sample limit become a shadow kind, a sample count
 * and a written reason. Both tests walk a table of cases through RenderQuality::Choose: the first
 * passes only the name and limit, the second adds explicit requests. The results are plain values,
 * so no window or graphics context is set up here.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/backends/desktop/RenderQuality.h"

namespace {

using platform::RenderQuality;
using platform::ShadowKind;

TEST(RenderQuality, SoftwareRasterisersGetTheLightTierEverythingElseTheFull) {
  struct Case {
    const char* renderer;
    int maxSamples;
    ShadowKind shadows;
    // The full tier takes 4 samples or the context's limit if lower, but at least 1: limits of 32,
    // 2 and 0 give 4, 2 and 1. The light tier stays at 1 even where the limit is 8.
    int samples;
  };
  const Case cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", 4, ShadowKind::Blob, 1},
      {"softpipe", 4, ShadowKind::Blob, 1},
      {"Mesa X11 swrast", 0, ShadowKind::Blob, 1},
      {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader driver)", 4,
       ShadowKind::Blob, 1},
      {"Google SwiftShader", 4, ShadowKind::Blob, 1},
      {"Apple Software Renderer", 4, ShadowKind::Blob, 1},
      {"GDI Generic", 0, ShadowKind::Blob, 1},
      {"Microsoft Basic Render Driver", 8, ShadowKind::Blob, 1},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", 16, ShadowKind::Sun, 4},
      {"NVIDIA GeForce RTX 3060/PCIe/SSE2", 32, ShadowKind::Sun, 4},
      {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", 8, ShadowKind::Sun, 4},  // LLVM is not llvmpipe
      {"Adreno (TM) 640", 4, ShadowKind::Sun, 4},
      {"Mali-G52", 2, ShadowKind::Sun, 2},  // as many samples as the context gives
      {"WebKit WebGL", 0, ShadowKind::Sun, 1},  // a browser that hides its device
      {"", 4, ShadowKind::Sun, 4},
  };
  for (const Case& c : cases) {
    const RenderQuality q = RenderQuality::Choose(c.renderer, c.maxSamples);
    EXPECT_EQ(q.shadows, c.shadows) << c.renderer;
    EXPECT_EQ(q.samples, c.samples) << c.renderer;
    // Searching backwards from position 0 can match only at the start, so the reason must open
    // with the tier's name.
    EXPECT_EQ(q.reason.rfind(c.shadows == ShadowKind::Sun ? "full tier" : "light tier", 0), 0u) << q.reason;
    EXPECT_NE(q.reason.find(c.renderer), std::string::npos) << q.reason;
  }
}

TEST(RenderQuality, WhatIsAskedForOverridesTheTierWithinWhatTheContextGives) {
  struct Case {
    const char* renderer;
    int maxSamples;
    // With nullopt the renderer's tier decides: llvmpipe gets Blob, the Adreno Sun.
    std::optional<ShadowKind> askedShadows;
    // Held to the context's limit: asking for 8 gives 4 where the limit is 4, and 1 where it is 0.
    int askedSamples;
    ShadowKind shadows;
    int samples;
    // A fragment looked for anywhere in the reason, so the wording around it may change freely.
    const char* said;
  };
  const Case cases[] = {
      {"llvmpipe", 4, ShadowKind::Sun, 4, ShadowKind::Sun, 4, "sun shadows (asked for), 4 samples"},
      {"llvmpipe", 4, std::nullopt, 8, ShadowKind::Blob, 4, "the most the context gives"},
      {"Adreno (TM) 640", 4, ShadowKind::Blob, 1, ShadowKind::Blob, 1, "blob shadows (asked for), 1 sample per"},
      {"Adreno (TM) 640", 8, std::nullopt, 2, ShadowKind::Sun, 2, "2 samples per pixel (asked for 2)"},
      {"Adreno (TM) 640", 0, std::nullopt, 8, ShadowKind::Sun, 1, "the most the context gives"},
  };
  for (const Case& c : cases) {
    const RenderQuality q = RenderQuality::Choose(c.renderer, c.maxSamples, c.askedShadows, c.askedSamples);
    EXPECT_EQ(q.shadows, c.shadows) << q.reason;
    EXPECT_EQ(q.samples, c.samples) << q.reason;
    EXPECT_NE(q.reason.find(c.said), std::string::npos) << q.reason;
  }
}

}  // namespace
