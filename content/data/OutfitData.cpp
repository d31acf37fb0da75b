/*
 * Turns the costume JSON into two lists of fixed length, the wardrobe's catalogue and the bosses'
 * looks. Parse runs one Reader over both, so its map of names spans them and a boss cannot share a
 * name with a wardrobe outfit. Embedded parses the built-in bytes once and hands out that same
 * result afterwards.
 */
#include "data/OutfitData.h"

#include <map>
#include <utility>

#include "data/DataReader.h"
#include "data/EmbeddedData.h"

namespace NALVEX::Gumbrawl {

namespace {

using Json = DataReader::Json;

// The unnamed namespace keeps this class apart from the Readers of the other data files, which
// would otherwise clash under one name.
class Reader : public DataReader {
 public:
  // Texture names come from outfit names, so one name may stand for one look only.
  std::map<std::string, std::string> names;

  bool Looks(const Json& document, const char* field, std::size_t count, const char* what, const std::string& why,
             std::vector<OutfitData::Look>& out) {
    const Json* list = Field(document, kRoot, field);
    if (!list || !Count(*list, field, count, what, why)) return false;
    out.resize(count);
    // Count has already compared the list's length with `count`, so the index stays inside both
    // lists.
    for (std::size_t i = 0; i < count; ++i)
      if (!Look((*list)[i], std::string(field) + "[" + std::to_string(i) + "]", out[i])) return false;
    return true;
  }

  bool Look(const Json& value, const std::string& path, OutfitData::Look& out) {
    if (!Object(value, path, {"name", "cloth", "accent", "skin", "pattern"})) return false;
    const Json* name = Field(value, path, "name");
    if (!name || !UniqueName(*name, path + ".name", names, out.name)) return false;
    // Pairs each key with the member it fills; a further colour needs a line here and its key in
    // the Object call above.
    const std::pair<const char*, platform::Color32*> colors[] = {
        {"cloth", &out.cloth}, {"accent", &out.accent}, {"skin", &out.skin}};
    for (const auto& [field, color] : colors) {
      const Json* rgb = Field(value, path, field);
      if (!rgb || !Rgb(*rgb, path + "." + field, *color)) return false;
    }
    using P = OutfitData::Pattern;
    const Json* pattern = Field(value, path, "pattern");
    return pattern && Choice(*pattern, path + ".pattern",
                             {{"belt", P::Belt}, {"stripes", P::Stripes}, {"checks", P::Checks}, {"sash", P::Sash}},
                             out.pattern);
  }
};

}  // namespace

OutfitData::Result OutfitData::Parse(std::string_view text, std::string_view fileName) {
  Result result;
  Json document;
  if (!DataReader::Parse(text, fileName, document, result.error)) return result;
  Reader reader;
  Result read;
  // The && leaves the bosses unread once the catalogue has failed, so the first message stands.
  if (reader.Object(document, DataReader::kRoot, {"outfits", "bosses"}) &&
      reader.Looks(document, "outfits", kCatalogueSize, "outfits", "one per wardrobe tile", read.catalogue))
    reader.Looks(document, "bosses", kBossCount, "bosses", "one per boss index 0.." + std::to_string(kBossCount - 1), read.bosses);
  if (!reader.error.empty()) {
    result.error = reader.Message(fileName);
    return result;
  }
  return read;
}

const OutfitData::Result& OutfitData::Embedded() {
  // Initialised on the first call, with other threads waiting for it. A failure is kept just the
  // same: later calls return the same error.
  static const Result embedded = [] {
    const std::optional<std::string_view> text = EmbeddedData::Find(kFileName);
    if (!text) return Result{{}, {}, std::string(kFileName) + ": not built into the game"};
    return Parse(*text, kFileName);
  }();
  return embedded;
}

}  // namespace NALVEX::Gumbrawl
