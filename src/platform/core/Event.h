#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace platform {

/// Identifies one listener of an Event, for removing it again.
using ListenerId = std::uint64_t;

/// An ordered listener list. Invoke calls the listeners synchronously on the caller's stack,
/// in the order they were added. Listeners added or removed during an Invoke take effect
/// from the next Invoke; a listener removed during an Invoke is not called afterwards in it.
/// Copying an Event copies its listeners (a copied scene object keeps its bindings; handles
/// captured by value are remapped by the copy).
template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  ListenerId AddListener(Listener listener) {
    const ListenerId id = ++lastId;
    entries.push_back({id, std::move(listener)});
    return id;
  }
  /// Returns false if no listener had this id.
  bool RemoveListener(ListenerId id) {
    for (auto it = entries.begin(); it != entries.end(); ++it) {
      if (it->id == id) {
        entries.erase(it);
        return true;
      }
    }
    return false;
  }
  void RemoveAllListeners() { entries.clear(); }
  std::size_t ListenerCount() const { return entries.size(); }

  void Invoke(Args... args) const {
    const auto snapshot = entries;
    for (const auto& e : snapshot) {
      if (!Contains(e.id)) continue;
      e.listener(args...);
    }
  }

 private:
  struct Entry {
    ListenerId id;
    Listener listener;
  };
  bool Contains(ListenerId id) const {
    for (const auto& e : entries)
      if (e.id == id) return true;
    return false;
  }
  std::vector<Entry> entries;
  ListenerId lastId = 0;
};

}  // namespace platform
