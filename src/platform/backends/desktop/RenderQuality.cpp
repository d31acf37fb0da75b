/*
 * Picks shadows and multisampling from the renderer's name, the context's sample limit and the
 * caller's wishes. A name containing a known software rasteriser gets the light tier, any other
 * the full one; explicit wishes override the tier's values one by one. The reason string records
 * the outcome for the log.
 */
#include "platform/backends/desktop/RenderQuality.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace platform {

namespace {

// Names software GL implementations give themselves in GL_RENDERER (lower case): Mesa's three
// rasterisers, the CPU renderers of browsers and emulators, and the operating systems' own.
constexpr std::array<std::string_view, 8> kSoftware{"llvmpipe", "softpipe", "swrast", "swiftshader",
                                                    "software rasterizer", "software renderer",
                                                    "microsoft basic render", "gdi generic"};

// The cast to unsigned char matters: std::tolower is undefined for negative values other than EOF.
std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

}  // namespace

bool RenderQuality::IsSoftware(std::string_view glRenderer) {
  const std::string lower = Lower(glRenderer);
  // Matches anywhere in the name, since drivers add versions and other details around it.
  return std::any_of(kSoftware.begin(), kSoftware.end(),
                     [&](std::string_view name) { return lower.find(name) != std::string::npos; });
}

RenderQuality RenderQuality::Choose(std::string_view glRenderer, int maxSamples, std::optional<ShadowKind> shadows,
                                    int samples) {
  const bool software = IsSoftware(glRenderer);
  RenderQuality q;
  q.shadows = shadows.value_or(software ? ShadowKind::Blob : ShadowKind::Sun);
  const int wanted = samples > 0 ? samples : software ? 1 : kFullTierSamples;
  // The inner max keeps the upper bound at least 1, as std::clamp requires. Asking for 8 where the
  // context gives 4 yields 4, and the reason mentions both.
  q.samples = std::clamp(wanted, 1, std::max(maxSamples, 1));
  q.reason = std::string(software ? "light tier" : "full tier") + " for '" + std::string(glRenderer) + "'" +
             (software ? " (a software rasteriser)" : "") + ": " +
             (q.shadows == ShadowKind::Sun ? "sun shadows" : "blob shadows") + (shadows ? " (asked for)" : "") + ", " +
             std::to_string(q.samples) + (q.samples == 1 ? " sample" : " samples") + " per pixel" +
             (samples > 0 ? " (asked for " + std::to_string(samples) + ")" : "") +
             (q.samples < wanted ? ", the most the context gives" : "");
  return q;
}

}  // namespace platform
