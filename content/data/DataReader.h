#pragma once
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "platform/core/Color32.h"

namespace NALVEX::Gumbrawl {

/// The checks every data file's loader is made of. Each check reads one value at its path in the
/// document ("levels[1].sun.color") and returns false when a rule breaks; the first broken rule
/// is kept as "<path>: <what>", so a loader stops its walk there and reports that one fault.
/// Nothing here throws: the document is parsed without exceptions.
class DataReader {
 public:
  using Json = nlohmann::json;
  /// The path of the document itself.
  static constexpr const char* kRoot = "(document)";

  /// "<path>: <what>" of the first broken rule; empty while none broke.
  std::string error;

  /// Parses `text` into `document`; on a syntax error gives false and "<fileName>: not valid
  /// JSON: parse error at line L, column C: ..." in `message`.
  static bool Parse(std::string_view text, std::string_view fileName, Json& document, std::string& message);
  /// The kept fault as the loader reports it: "<fileName>: <path>: <what>" ("(document)." dropped
  /// from a field's path, so a missing top-level field reads as itself).
  std::string Message(std::string_view fileName) const;

  bool Fail(const std::string& path, const std::string& what);
  /// An object whose fields are all among `fields` (a typo is an unknown field).
  bool Object(const Json& value, const std::string& path, std::initializer_list<const char*> fields);
  /// The field `name` of `object`; nullptr when absent (a fault only when `required`).
  const Json* Field(const Json& object, const std::string& path, const char* name, bool required = true);
  /// A finite number of at most 1e6 either way.
  bool Number(const Json& value, const std::string& path, float& out);
  bool Whole(const Json& value, const std::string& path, int lo, int hi, int& out);
  bool Text(const Json& value, const std::string& path, bool allowEmpty, std::string& out);
  /// One of the names in `choices`, as its value; any other name is a fault that lists them
  /// ("'cone' is not box, cylinder or sphere").
  template <class E>
  bool Choice(const Json& value, const std::string& path,
              std::initializer_list<std::pair<std::string_view, E>> choices, E& out) {
    std::string name;
    if (!Text(value, path, false, name)) return false;
    std::string names;
    std::size_t i = 0;
    for (const auto& [choice, meaning] : choices) {
      if (choice == name) {
        out = meaning;
        return true;
      }
      if (i > 0) names += i + 1 == choices.size() ? " or " : ", ";
      names += choice;
      ++i;
    }
    return Fail(path, "'" + name + "' is not " + names);
  }
  bool Array(const Json& value, const std::string& path, bool allowEmpty);
  /// An array of exactly `count` entries; `what` names them and `why` gives the reason in the
  /// message ("13 outfits, not 14 (one per wardrobe tile)").
  bool Count(const Json& value, const std::string& path, std::size_t count, const char* what, const std::string& why);
  bool Vector(const Json& value, const std::string& path, glm::vec2& out);
  bool Vector(const Json& value, const std::string& path, glm::vec3& out);
  /// A vector whose every component is above 0.
  bool PositiveVector(const Json& value, const std::string& path, glm::vec2& out);
  bool PositiveVector(const Json& value, const std::string& path, glm::vec3& out);
  /// [r, g, b] or [r, g, b, a], channels 0..255 (alpha 255 when left out).
  bool Color(const Json& value, const std::string& path, platform::Color32& out);
  /// Exactly [r, g, b], channels 0..255: for surfaces that are always opaque.
  bool Rgb(const Json& value, const std::string& path, platform::Color32& out);
  /// A non-empty name at `path` that no earlier entry in `seen` (name to path) holds.
  bool UniqueName(const Json& value, const std::string& path, std::map<std::string, std::string>& seen,
                  std::string& out);

 private:
  bool Components(const Json& value, const std::string& path, int count, float* out, bool positive);
};

}  // namespace NALVEX::Gumbrawl
