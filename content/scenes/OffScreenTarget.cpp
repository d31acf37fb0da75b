#include "scenes/OffScreenTarget.h"

#include <algorithm>

namespace NALVEX::Gumbrawl {

namespace {

std::vector<platform::Ref<OffScreenTarget>>& List() {
  static std::vector<platform::Ref<OffScreenTarget>> list = [] {
    std::vector<platform::Ref<OffScreenTarget>> v;
    v.reserve(16);  // a wave has few enemies: no allocation while they come and go
    return v;
  }();
  return list;
}

}  // namespace

const std::vector<platform::Ref<OffScreenTarget>>& OffScreenTarget::Active() { return List(); }

void OffScreenTarget::OnEnable() { List().emplace_back(*this); }

void OffScreenTarget::OnDisable() {
  std::erase_if(List(), [this](const platform::Ref<OffScreenTarget>& r) { return !r || r.Get() == this; });
}

}  // namespace NALVEX::Gumbrawl
