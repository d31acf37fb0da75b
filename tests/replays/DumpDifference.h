#pragma once
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace replaytest {

// What moved between two state dumps, one "path: old -> new" line per changed value (an added
// or removed key or array element says so), at most `maxLines` of them: a replay that no
// longer ends where it was recorded says in what.
inline void Differences(const nlohmann::json& before, const nlohmann::json& after, const std::string& path,
                        std::string& out, int& lines, int maxLines) {
  const auto line = [&](const std::string& text) {
    if (lines++ < maxLines) out += "  " + (path.empty() ? std::string("(whole dump)") : path) + ": " + text + "\n";
  };
  if (before.is_object() && after.is_object()) {
    for (const auto& [key, value] : before.items()) {
      const std::string at = path.empty() ? key : path + "." + key;
      if (!after.contains(key)) {
        if (lines++ < maxLines) out += "  " + at + ": removed (was " + value.dump() + ")\n";
      } else {
        Differences(value, after[key], at, out, lines, maxLines);
      }
    }
    for (const auto& [key, value] : after.items())
      if (!before.contains(key) && lines++ < maxLines)
        out += "  " + (path.empty() ? key : path + "." + key) + ": added " + value.dump() + "\n";
    return;
  }
  // Lists of scene objects are matched by path, so one object more does not move all after it.
  const auto byPath = [](const nlohmann::json& list) {
    std::map<std::string, const nlohmann::json*> out;
    for (const auto& e : list) {
      if (!e.is_object() || !e.contains("path") || !e["path"].is_string()) return std::map<std::string, const nlohmann::json*>{};
      out.emplace(e["path"].get<std::string>(), &e);
    }
    return out;
  };
  if (before.is_array() && after.is_array() && !before.empty() && !after.empty()) {
    const auto old = byPath(before), now = byPath(after);
    if (!old.empty() && !now.empty()) {
      for (const auto& [key, value] : old) {
        const auto it = now.find(key);
        if (it == now.end())
          line("no longer holds " + key);
        else
          Differences(*value, *it->second, path + "[" + key + "]", out, lines, maxLines);
      }
      for (const auto& [key, value] : now)
        if (!old.count(key)) line("now holds " + key);
      return;
    }
  }
  if (before.is_array() && after.is_array()) {
    const std::size_t common = std::min(before.size(), after.size());
    for (std::size_t i = 0; i < common; ++i)
      Differences(before[i], after[i], path + "[" + std::to_string(i) + "]", out, lines, maxLines);
    if (before.size() != after.size())
      line(std::to_string(before.size()) + " entries -> " + std::to_string(after.size()));
    return;
  }
  if (before != after) line(before.dump() + " -> " + after.dump());
}

inline std::string Difference(const nlohmann::json& before, const nlohmann::json& after, int maxLines = 20) {
  std::string out;
  int lines = 0;
  Differences(before, after, "", out, lines, maxLines);
  if (lines > maxLines) out += "  ... and " + std::to_string(lines - maxLines) + " more\n";
  return out;
}

}  // namespace replaytest
