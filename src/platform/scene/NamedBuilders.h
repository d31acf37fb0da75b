#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// A name-to-builder table, one per kind of thing built in code (scenes, resources).
template <class Builder>
class NamedBuilders {
 public:
  void Register(std::string name, Builder builder) { builders[std::move(name)] = std::move(builder); }
  const Builder* Find(std::string_view name) const {
    auto it = builders.find(name);
    return it == builders.end() ? nullptr : &it->second;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : builders) names.push_back(entry.first);
    return names;
  }

 private:
  std::map<std::string, Builder, std::less<>> builders;
};

}  // namespace platform
