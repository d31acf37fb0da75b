#include "platform/ui/PointerTrigger.h"

namespace platform {

std::uint8_t PointerTrigger::HandledPointerEvents() const {
  std::uint8_t kinds = 0;
  // A press is always taken when its release is wanted, so the release has a sender.
  if (onPointerDown.ListenerCount() || onPointerUp.ListenerCount()) kinds |= kPointerDown | kPointerUp;
  if (onPointerClick.ListenerCount()) kinds |= kPointerClick;
  if (onBeginDrag.ListenerCount()) kinds |= kBeginDrag;
  if (onDrag.ListenerCount()) kinds |= kDrag;
  if (onEndDrag.ListenerCount()) kinds |= kEndDrag;
  return kinds;
}

void PointerTrigger::OnPointerDown(const PointerEventData& e) {
  ++pressCount;
  onPointerDown.Invoke(e);
}

void PointerTrigger::OnPointerUp(const PointerEventData& e) {
  if (pressCount > 0) --pressCount;
  onPointerUp.Invoke(e);
}

}  // namespace platform
