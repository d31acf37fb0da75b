#pragma once
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/scene/Component.h"

namespace platform {

/// What `dynamic_cast<T*>` says of a component, remembered per component class: every class
/// gets a small number when its first instance is added (Component::kind), and each asked-for
/// T keeps, by that number, whether the class is a T and where its T part sits. The first
/// component of a class met by a query for T pays one dynamic_cast; later ones a table read.
class ComponentCast {
 public:
  template <class T>
  static T* To(Component* c) {
    if (!c) return nullptr;
    const std::uint32_t kind = c->kind;
    std::vector<std::ptrdiff_t>& table = Table<T>();
    if (kind != 0 && kind < table.size() && table[kind] != kUnknown)
      return table[kind] == kNotA ? nullptr
                                  : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + table[kind]);
    T* t = dynamic_cast<T*>(c);
    if (kind != 0) {
      if (table.size() <= kind) table.resize(kind + 1, kUnknown);
      table[kind] = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : kNotA;
    }
    return t;
  }
  template <class T>
  static const T* To(const Component* c) {
    return To<T>(const_cast<Component*>(c));
  }

  /// The number of class T (from 1; 0 stays "not numbered").
  template <class T>
  static std::uint32_t KindOf() {
    static const std::uint32_t kind = NextKind();
    return kind;
  }

 private:
  static constexpr std::ptrdiff_t kUnknown = std::numeric_limits<std::ptrdiff_t>::min();
  static constexpr std::ptrdiff_t kNotA = kUnknown + 1;
  template <class T>
  static std::vector<std::ptrdiff_t>& Table() {
    static std::vector<std::ptrdiff_t> table;
    return table;
  }
  static std::uint32_t NextKind();
};

}  // namespace platform
