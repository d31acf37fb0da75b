#pragma once
#include <cstdint>
#include <unordered_map>

namespace platform {

/// A generational id: an index into the handle table and the generation the slot had when
/// the id was made. Generation 0 is never live, so a default id is empty.
struct HandleId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;

  bool IsEmpty() const { return generation == 0; }
  std::uint64_t Key() const { return (std::uint64_t(generation) << 32) | index; }
  friend bool operator==(HandleId, HandleId) = default;
};

class Trackable;

/// The live-object table behind every Ref. Main thread only.
class HandleTable {
 public:
  static HandleId Allocate(Trackable* target);
  /// Frees the slot; every id to it reads empty from now on.
  static void Release(HandleId id);
  /// Inline: every Ref read comes here, thousands of times a frame.
  static Trackable* Resolve(HandleId id) {
    if (id.index >= slotCount) return nullptr;
    const Slot& s = slots[id.index];
    // A freed slot holds no target, so its generation alone decides.
    return s.generation == id.generation ? s.target : nullptr;
  }
  /// Points a reserved id at its object (used when a copy's ids are reserved before it exists).
  static void Bind(HandleId id, Trackable* target);
  static std::size_t LiveCount();

 private:
  struct Slot {
    Trackable* target = nullptr;
    std::uint32_t generation = 1;
    bool live = false;
  };
  // The table's storage as Resolve reads it; Handle.cpp keeps them in step with the table.
  static inline const Slot* slots = nullptr;
  static inline std::size_t slotCount = 0;
  struct Table;
  static Table& TheTable();
};

/// Base of everything a Ref can point to (scene objects and components). Not copyable as an
/// identity: a copy gets no id until its owner registers it.
class Trackable {
 public:
  HandleId Id() const { return id; }

 protected:
  Trackable() = default;
  Trackable(const Trackable&) {}
  Trackable& operator=(const Trackable&) { return *this; }
  ~Trackable() = default;

 private:
  friend class SceneObject;
  friend class Scene;
  HandleId id;
};

/// While one of these lives, copying a Ref maps ids found in the table to their copies.
/// That is how handles into a template point into the template's copy.
class HandleRemap {
 public:
  explicit HandleRemap(const std::unordered_map<std::uint64_t, HandleId>* map);
  ~HandleRemap();
  HandleRemap(const HandleRemap&) = delete;
  HandleRemap& operator=(const HandleRemap&) = delete;

  static HandleId Apply(HandleId id);

 private:
  const std::unordered_map<std::uint64_t, HandleId>* previous;
};

}  // namespace platform
