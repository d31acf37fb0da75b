#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// How things shade the ground under a sun.
enum class ShadowKind {
  /// A soft round spot under each fighter and under props that ask for one.
  Blob,
  /// A shadow map of the level's sun: every opaque caster, the ground receiving.
  Sun,
};

/// What the renderer affords on the context it runs in, chosen once at start. A software
/// rasteriser pays for every pixel on the CPU: a shadow map's pass and its read on every lit
/// pixel, or multisampling's three-fold frame, do not fit its frame budget, so it gets the
/// light tier (blob shadows, one sample). Any other context gets the full tier (sun shadows,
/// 4× multisampling where it offers that many). Plain data, no GL: the choice is tested alone.
struct RenderQuality {
  ShadowKind shadows = ShadowKind::Blob;
  /// Samples per pixel of the 3D view (1: no multisampling).
  int samples = 1;
  /// One line for the log: the tier and why.
  std::string reason;

  /// The samples the full tier asks for.
  static constexpr int kFullTierSamples = 4;

  /// Whether `glRenderer` (GL_RENDERER) names a software rasteriser.
  static bool IsSoftware(std::string_view glRenderer);
  /// The quality for a context named `glRenderer` that multisamples up to `maxSamples`, with
  /// `shadows` and `samples` (0: the tier's) overriding the tier; samples are clamped to
  /// what the context gives.
  static RenderQuality Choose(std::string_view glRenderer, int maxSamples, std::optional<ShadowKind> shadows = {},
                              int samples = 0);
};

}  // namespace platform
