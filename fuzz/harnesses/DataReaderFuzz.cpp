// The data files' shared reader: every check, on every value of any document, either passes
// with a value that keeps the check's promise or fails with a message naming the value's path.
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "FuzzHarnesses.h"
#include "data/DataReader.h"
#include "platform/core/Log.h"

namespace gumbrawl_fuzz {

namespace {

using NALVEX::Gumbrawl::DataReader;
using Json = DataReader::Json;

constexpr const char* kHarness = "data_reader";
// Targets for the Choice check, reached by the texts "a", "b" and "c".
enum class Pick { A, B, C };

// One check on a fresh reader: its answer and its message must agree, and a failure names the path.
void Agree(bool ok, const DataReader& reader, const std::string& path, const char* check) {
  // Catches both mismatches: success that left a message, and failure that gave none.
  if (ok != reader.error.empty())
    FuzzHarnesses::Broken(kHarness, std::string(check) + " answered " + (ok ? "yes" : "no") +
                                        " with the message '" + reader.error + "'");
  if (!ok) FuzzHarnesses::OneLine(kHarness, reader.Message("fuzz.json"));
  // Paths contain keys from the fuzzed document, which may hold line breaks or other control
  // characters. The message is expected to carry the path in its one-line form, so the raw path
  // would not match for such keys.
  if (!ok && !reader.error.starts_with(platform::Log::OneLine(path)))
    FuzzHarnesses::Broken(kHarness, std::string(check) + "'s message does not start with its path: " + reader.error);
  if (!ok && reader.Message("fuzz.json").find("fuzz.json: ") != 0)
    FuzzHarnesses::Broken(kHarness, "the message does not name the file: " + reader.Message("fuzz.json"));
}

// Stricter than std::isfinite: magnitudes up to and including 1e6 pass, so 1000001 is refused.
bool Finite(float f) { return std::isfinite(f) && std::abs(f) <= 1e6f; }

// Puts one value through the checks whatever its JSON type, so a string reaches Number and an
// array reaches Text; only Field is kept for objects. Each check gets a new reader because Agree
// takes `error` as the outcome of that check alone, and a message from an earlier one would
// confuse it.
void CheckValue(const Json& v, const std::string& path, std::map<std::string, std::string>& seen) {
  {
    DataReader r;
    float f = 0.f;
    const bool ok = r.Number(v, path, f);
    Agree(ok, r, path, "Number");
    if (ok && !Finite(f)) FuzzHarnesses::Broken(kHarness, "Number let through " + std::to_string(f));
  }
  {
    DataReader r;
    int n = -1;
    // Both bounds are inclusive: -3 and 300 may pass, 301 may not.
    const bool ok = r.Whole(v, path, -3, 300, n);
    Agree(ok, r, path, "Whole");
    if (ok && (n < -3 || n > 300)) FuzzHarnesses::Broken(kHarness, "Whole let through " + std::to_string(n));
    // Comparing as long long exposes a narrowed value: 4294967297 cut to 32 bits would be 1,
    // inside the range yet not what the document says. A number written 2.0 is not an integer to
    // the JSON library, so accepting it is reported too.
    if (ok && !(v.is_number_integer() && v.get<long long>() == n))
      FuzzHarnesses::Broken(kHarness, "Whole read " + std::to_string(n) + " from " + v.dump());
  }
  {
    DataReader r;
    std::string s;
    const bool ok = r.Text(v, path, false, s);
    Agree(ok, r, path, "Text");
    if (ok && s.empty()) FuzzHarnesses::Broken(kHarness, "Text let an empty text through");
  }
  {
    DataReader r;
    Pick p = Pick::C;
    Agree(r.Choice<Pick>(v, path, {{"a", Pick::A}, {"b", Pick::B}, {"c", Pick::C}}, p), r, path, "Choice");
  }
  {
    DataReader r;
    Agree(r.Object(v, path, {"name", "size"}), r, path, "Object");
  }
  {
    DataReader r;
    Agree(r.Array(v, path, false), r, path, "Array");
    // Count needs its own reader, as `r` may already hold Array's message.
    DataReader c;
    Agree(c.Count(v, path, 3, "points", "fuzz"), c, path, "Count");
  }
  {
    DataReader r;
    glm::vec3 out{0.f};
    const bool ok = r.PositiveVector(v, path, out);
    Agree(ok, r, path, "PositiveVector");
    if (ok && !(out.x > 0.f && out.y > 0.f && out.z > 0.f && Finite(out.x) && Finite(out.y) && Finite(out.z)))
      FuzzHarnesses::Broken(kHarness, "PositiveVector let through " + v.dump());
    DataReader two;
    glm::vec2 flat{0.f};
    Agree(two.Vector(v, path, flat), two, path, "Vector");
  }
  {
    DataReader r;
    platform::Color32 colour{};
    const bool ok = r.Color(v, path, colour);
    Agree(ok, r, path, "Color");
    // Three entries leave none for alpha, so a successful read must fill in 255 itself.
    if (ok && v.size() == 3 && colour.a != 255) FuzzHarnesses::Broken(kHarness, "Color without alpha is not opaque");
    DataReader rgb;
    Agree(rgb.Rgb(v, path, colour), rgb, path, "Rgb");
  }
  {
    DataReader r;
    std::string name;
    // `seen` lives as long as the document's walk, so names are compared across all its values.
    // The first "x" must grow the list by one; a second "x" must be refused and leave the size
    // alone.
    const std::size_t before = seen.size();
    const bool ok = r.UniqueName(v, path, seen, name);
    Agree(ok, r, path, "UniqueName");
    if (ok != (seen.size() == before + 1)) FuzzHarnesses::Broken(kHarness, "UniqueName and its list disagree");
  }
  if (v.is_object()) {
    DataReader r;
    const Json* f = r.Field(v, path, "name");
    // Presence is what counts, not content: for {"name": null} Field must still return a pointer,
    // to the JSON null.
    if ((f != nullptr) != v.contains("name")) FuzzHarnesses::Broken(kHarness, "Field and contains disagree on 'name'");
    // Field answers with a pointer rather than a bool, so a missing field is handed to Agree as a
    // failure.
    if (f == nullptr) Agree(false, r, path, "Field");
  }
}

}  // namespace

int FuzzDataReader(const std::uint8_t* data, std::size_t size) {
  FuzzHarnesses::QuietLog();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Json document;
  std::string message;
  if (!DataReader::Parse(text, "fuzz.json", document, message)) {
    FuzzHarnesses::OneLine(kHarness, message);
    if (!message.starts_with("fuzz.json: not valid JSON: "))
      FuzzHarnesses::Broken(kHarness, "a syntax fault reads as: " + message);
    return 0;
  }
  // A discarded value is how the JSON library marks a parse that failed without throwing.
  if (document.is_discarded()) FuzzHarnesses::Broken(kHarness, "the syntax pass let through what the parser refused");
  // Walked with a list, not recursion: the document may nest as deep as the input is long.
  std::map<std::string, std::string> seen;
  // The pointers lead into `document`, which must stay unchanged until the walk ends.
  std::vector<std::pair<const Json*, std::string>> pending{{&document, DataReader::kRoot}};
  while (!pending.empty()) {
    // The entry is moved out before pop_back() destroys it; the children pushed below may also
    // reallocate the list.
    auto [value, path] = std::move(pending.back());
    pending.pop_back();
    CheckValue(*value, path, seen);
    // Children extend their parent's path, giving for example kRoot followed by "[2].name".
    // Scalars add nothing, which is how the walk ends.
    if (value->is_array())
      for (std::size_t i = 0; i < value->size(); ++i) pending.emplace_back(&(*value)[i], path + "[" + std::to_string(i) + "]");
    else if (value->is_object())
      for (const auto& [key, child] : value->items()) pending.emplace_back(&child, path + "." + key);
  }
  return 0;
}

}  // namespace gumbrawl_fuzz
