/*
 * Forwards registration and lookup of template builders to one shared table, built on first use so
 * even another file's static initialiser can register early.
 */
#include "platform/scene/ResourceRegistry.h"

#include "platform/scene/NamedBuilders.h"

namespace platform {

namespace {
NamedBuilders<ResourceRegistry::Builder>& Table() {
  static NamedBuilders<ResourceRegistry::Builder> table;
  return table;
}
}  // namespace

void ResourceRegistry::Register(std::string name, Builder builder) {
  Table().Register(std::move(name), std::move(builder));
}
const ResourceRegistry::Builder* ResourceRegistry::Find(std::string_view name) {
  return Table().Find(name);
}

}  // namespace platform
