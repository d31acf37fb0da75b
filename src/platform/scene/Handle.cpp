/*
 * Keeps the slots that ids resolve through, and the remap applied when a Ref is copied. Allocate
 * reuses the most recently freed slot before growing the table; Release bumps the slot's
 * generation, so ids already handed out stop matching. Bind fills in a target for an id allocated
 * with none.
 */
#include "platform/scene/Handle.h"

#include <vector>

#include "platform/core/Assert.h"

namespace platform {

struct HandleTable::Table {
  std::vector<Slot> slots = std::vector<Slot>(1);  // slot 0 is never handed out
  std::vector<std::uint32_t> freeList;
  std::size_t live = 0;
};

HandleTable::Table& HandleTable::TheTable() {
  static Table table;
  return table;
}

namespace {

const std::unordered_map<std::uint64_t, HandleId>* gRemap = nullptr;
}  // namespace

HandleId HandleTable::Allocate(Trackable* target) {
  auto& t = TheTable();
  std::uint32_t index;
  if (!t.freeList.empty()) {
    index = t.freeList.back();
    t.freeList.pop_back();
  } else {
    index = static_cast<std::uint32_t>(t.slots.size());
    t.slots.emplace_back();
    // Growing may move the storage, so Resolve's pointer and count are refreshed here.
    slots = t.slots.data();
    slotCount = t.slots.size();
  }
  Slot& s = t.slots[index];
  s.target = target;
  s.live = true;
  ++t.live;
  return HandleId{index, s.generation};
}

void HandleTable::Release(HandleId id) {
  auto& t = TheTable();
  if (id.IsEmpty() || id.index >= t.slots.size()) return;
  Slot& s = t.slots[id.index];
  // Ignores a repeated release: freeing {5, 1} leaves slot 5 at generation 2, so {5, 1} no longer
  // matches.
  if (!s.live || s.generation != id.generation) return;
  s.live = false;
  s.target = nullptr;
  // Skip generation 0 on wrap so an old default id can never come back to life.
  if (++s.generation == 0) s.generation = 1;
  t.freeList.push_back(id.index);
  --t.live;
}

void HandleTable::Bind(HandleId id, Trackable* target) {
  auto& t = TheTable();
  PLATFORM_ASSERT(id.index < t.slots.size() && t.slots[id.index].generation == id.generation,
                  "Bind: id was not reserved");
  t.slots[id.index].target = target;
}

std::size_t HandleTable::LiveCount() { return TheTable().live; }

HandleRemap::HandleRemap(const std::unordered_map<std::uint64_t, HandleId>* map)
    : previous(gRemap) {
  // Scopes nest: the destructor restores the outer map, so they must end in reverse order.
  gRemap = map;
}

HandleRemap::~HandleRemap() { gRemap = previous; }

HandleId HandleRemap::Apply(HandleId id) {
  if (!gRemap || id.IsEmpty()) return id;
  auto it = gRemap->find(id.Key());
  // Ids outside the map pass through, so handles to objects outside the copied tree keep their
  // target.
  return it == gRemap->end() ? id : it->second;
}

}  // namespace platform
