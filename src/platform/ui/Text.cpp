#include "platform/ui/Text.h"

#include <algorithm>
#include <atomic>

namespace platform {

namespace {
// Read by the renderer and the layout, written by the options: one value for the process.
std::atomic<float> gSizeScale{1.f};
}  // namespace

void Text::SetSizeScale(float factor) { gSizeScale = std::clamp(factor, 0.5f, 2.f); }

float Text::SizeScale() { return gSizeScale; }

}  // namespace platform
