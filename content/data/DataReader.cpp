/*
 * Parses JSON text and checks its values one by one, copying them into plain variables. Parse
 * comes first; the caller then passes each value with its path, and a checker that returns false
 * has reported the reason through Fail. Only the first failure is kept in the shared error, and
 * Message puts the file name before it. The simple checks, such as Number, Whole, Text and Array,
 * are the base for the ones on vectors, colours, counts and unique names.
 */
#include "data/DataReader.h"

#include <cmath>

#include "platform/core/Log.h"

namespace NALVEX::Gumbrawl {

namespace {

using Json = DataReader::Json;
using platform::Log;

// Only finds the first syntax fault and where it is; nothing in it can throw, so the message of
// a broken document comes out without an exception leaving the parser.
class SyntaxCheck final : public nlohmann::json_sax<Json> {
 public:
  // Stays empty unless parse_error runs.
  std::string message;

  // Returning true tells the parser to go on; the values themselves are ignored.
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
    message = ex.what();
    // "[json.exception.parse_error.101] parse error at line 3, ..." reads better without the id.
    if (const auto close = message.find("] "); message.starts_with("[json.") && close != std::string::npos)
      message.erase(0, close + 2);
    // Stops the parser at the first fault, so a later one can't replace the message.
    return false;
  }
};

}  // namespace

bool DataReader::Parse(std::string_view text, std::string_view fileName, Json& document, std::string& message) {
  document = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!document.is_discarded()) return true;
  // Only a broken document is read twice: the check pass says where it breaks.
  SyntaxCheck check;
  Json::sax_parse(text, &check);
  message = Log::OneLine(std::string(fileName) + ": not valid JSON: " + check.message);
  // The failed parse left a discarded value; the caller gets an ordinary null document instead.
  document = Json();
  return false;
}

std::string DataReader::Message(std::string_view fileName) const {
  std::string path = error;
  // The root's name is dropped only when a dot follows it, so a fault in the document's top value,
  // whose path is the root alone, still has a path to show.
  if (const std::string root = std::string(kRoot) + "."; path.starts_with(root)) path.erase(0, root.size());
  return std::string(fileName) + ": " + path;
}

// Always returns false, so a checker can report and leave in one statement. Later failures don't
// replace the first, which is usually the cause of the rest.
bool DataReader::Fail(const std::string& path, const std::string& what) {
  // Paths hold the document's keys and `what` its texts: escaped, the message stays one line.
  if (error.empty()) error = Log::OneLine(path + ": " + what);
  return false;
}

bool DataReader::Object(const Json& value, const std::string& path, std::initializer_list<const char*> fields) {
  if (!value.is_object()) return Fail(path, "not an object");
  for (const auto& [key, _] : value.items()) {
    // Any key not listed is refused, so a misspelt optional field is reported instead of being
    // quietly left out.
    bool known = false;
    for (const char* field : fields) known = known || key == field;
    if (!known) return Fail(path + "." + key, "unknown field");
  }
  return true;
}

// A null result means two things: a missing optional field, which records no error, or a missing
// required one, which does. The pointer leads into `object` and is good only while that lives
// unchanged.
const Json* DataReader::Field(const Json& object, const std::string& path, const char* name, bool required) {
  const auto it = object.find(name);
  if (it == object.end()) {
    if (required) Fail(path + "." + name, "missing");
    return nullptr;
  }
  return &*it;
}

bool DataReader::Number(const Json& value, const std::string& path, float& out) {
  if (!value.is_number()) return Fail(path, "not a number");
  const double d = value.get<double>();
  // The limit is inclusive on both sides: -1000000 and 1000000 pass. It is tested on the double,
  // before narrowing to float, and `out` is untouched on failure.
  if (!std::isfinite(d) || std::abs(d) > 1e6) return Fail(path, "not a finite number of at most 1000000");
  out = static_cast<float>(d);
  return true;
}

bool DataReader::Whole(const Json& value, const std::string& path, int lo, int hi, int& out) {
  // Judged by how the number is written: 2 passes, 2.0 is a floating-point value and fails. Both
  // lo and hi are allowed.
  if (!value.is_number_integer()) return Fail(path, "not a whole number");
  const long long v = value.get<long long>();
  if (v < lo || v > hi) return Fail(path, std::to_string(v) + " is not " + std::to_string(lo) + ".." + std::to_string(hi));
  out = static_cast<int>(v);
  return true;
}

bool DataReader::Text(const Json& value, const std::string& path, bool allowEmpty, std::string& out) {
  if (!value.is_string()) return Fail(path, "not a text");
  // `out` is written before the test for emptiness, so a refused empty text has still overwritten
  // it.
  out = value.get<std::string>();
  if (!allowEmpty && out.empty()) return Fail(path, "empty");
  return true;
}

bool DataReader::Array(const Json& value, const std::string& path, bool allowEmpty) {
  if (!value.is_array()) return Fail(path, "not an array");
  if (!allowEmpty && value.empty()) return Fail(path, "empty");
  return true;
}

bool DataReader::Count(const Json& value, const std::string& path, std::size_t count, const char* what,
                       const std::string& why) {
  // Empty is allowed at this step, so an empty array gets the fuller message with both counts, and
  // a wanted count of 0 can pass.
  if (!Array(value, path, true)) return false;
  if (value.size() != count)
    return Fail(path, std::to_string(value.size()) + " " + what + ", not " + std::to_string(count) + " (" + why + ")");
  return true;
}

// Writes `count` floats from `out` on, which must have room for them. Elements before a faulty one
// have already been stored when this returns false.
bool DataReader::Components(const Json& value, const std::string& path, int count, float* out, bool positive) {
  if (!value.is_array() || value.size() != static_cast<std::size_t>(count))
    return Fail(path, "not an array of " + std::to_string(count) + " numbers");
  for (int i = 0; i < count; ++i) {
    const std::string at = path + "[" + std::to_string(i) + "]";
    if (!Number(value[static_cast<std::size_t>(i)], at, out[i])) return false;
    // The stored float is tested, so a positive number too small for a float, such as 1e-60, is
    // refused as 0.
    if (positive && !(out[i] > 0.f)) return Fail(at, "not above 0");
  }
  return true;
}

bool DataReader::Vector(const Json& value, const std::string& path, glm::vec2& out) {
  // Passing the address of x relies on the vector's components lying one after the other in
  // memory.
  return Components(value, path, 2, &out.x, false);
}

bool DataReader::Vector(const Json& value, const std::string& path, glm::vec3& out) {
  return Components(value, path, 3, &out.x, false);
}

bool DataReader::PositiveVector(const Json& value, const std::string& path, glm::vec2& out) {
  return Components(value, path, 2, &out.x, true);
}

bool DataReader::PositiveVector(const Json& value, const std::string& path, glm::vec3& out) {
  return Components(value, path, 3, &out.x, true);
}

bool DataReader::Color(const Json& value, const std::string& path, platform::Color32& out) {
  if (!value.is_array() || (value.size() != 3 && value.size() != 4))
    return Fail(path, "not [r, g, b] or [r, g, b, a] with channels 0..255");
  // Alpha starts at 255, so [10, 20, 30] gives an opaque colour. Channels are gathered here first,
  // which leaves `out` untouched if a later one fails.
  int c[4] = {0, 0, 0, 255};
  for (std::size_t i = 0; i < value.size(); ++i)
    if (!Whole(value[i], path + "[" + std::to_string(i) + "]", 0, 255, c[i])) return false;
  out = {static_cast<std::uint8_t>(c[0]), static_cast<std::uint8_t>(c[1]), static_cast<std::uint8_t>(c[2]),
         static_cast<std::uint8_t>(c[3])};
  return true;
}

bool DataReader::Rgb(const Json& value, const std::string& path, platform::Color32& out) {
  // Unlike Color, this takes no alpha and reports any bad channel with one message at the array's
  // own path. The range is tested on the wide integer, since 256 cut to eight bits would pass as
  // 0.
  const auto channel = [](const Json& v) {
    return v.is_number_integer() && v.get<long long>() >= 0 && v.get<long long>() <= 255;
  };
  if (!value.is_array() || value.size() != 3 || !channel(value[0]) || !channel(value[1]) || !channel(value[2]))
    return Fail(path, "expected three integers 0..255");
  out = {value[0].get<std::uint8_t>(), value[1].get<std::uint8_t>(), value[2].get<std::uint8_t>(), 255};
  return true;
}

bool DataReader::UniqueName(const Json& value, const std::string& path, std::map<std::string, std::string>& seen,
                            std::string& out) {
  if (!Text(value, path, false, out)) return false;
  // emplace keeps an existing entry, so the message names the place that used the name first.
  // Names that must differ from each other have to be checked with the same `seen`.
  if (const auto [it, added] = seen.emplace(out, path); !added)
    return Fail(path, "'" + out + "' is taken by " + it->second);
  return true;
}

}  // namespace NALVEX::Gumbrawl
