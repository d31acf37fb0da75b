/*
 * Keeps scene builders by name in one table shared by registration, lookup and listing.
 */
#include "platform/scene/SceneRegistry.h"

#include "platform/scene/NamedBuilders.h"

namespace platform {

namespace {
NamedBuilders<SceneRegistry::Builder>& Table() {
  // Built on the first call, so registering works whatever order static initialisers run in.
  static NamedBuilders<SceneRegistry::Builder> table;
  return table;
}
}  // namespace

void SceneRegistry::Register(std::string name, Builder builder) {
  Table().Register(std::move(name), std::move(builder));
}
const SceneRegistry::Builder* SceneRegistry::Find(std::string_view name) { return Table().Find(name); }
std::vector<std::string> SceneRegistry::Names() { return Table().Names(); }

}  // namespace platform
