#pragma once
#include <cstddef>
#include <type_traits>

#include "platform/scene/Handle.h"

namespace platform {

/// A handle to a scene object or component that reads empty once its target is destroyed.
/// Hold these across frames; hold raw pointers only within one call.
/// Copying a Ref while a template is being copied points it into the copy (HandleRemap).
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : id(target ? AsTrackable(target)->Id() : HandleId{}) {}
  Ref(T& target) : Ref(&target) {}
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}

  Ref(const Ref& other) : id(HandleRemap::Apply(other.id)) {}
  Ref& operator=(const Ref& other) {
    id = HandleRemap::Apply(other.id);
    return *this;
  }

  /// The target, or nullptr if it was destroyed (or never set).
  T* Get() const {
    Trackable* t = HandleTable::Resolve(id);
    return t ? static_cast<T*>(t) : nullptr;
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }
  template <class U>
  bool operator==(const Ref<U>& other) const {
    return Get() == other.Get();
  }
  bool operator==(const T* other) const { return Get() == other; }

  HandleId Id() const { return id; }

 private:
  static const Trackable* AsTrackable(const T* p) { return p; }
  HandleId id;
};

}  // namespace platform
