/*
 * Checks the outfit reader with a generated wardrobe that is valid as it stands. One test reads it
 * back and compares names, colours and patterns; the other breaks one thing at a time and expects
 * the exact message for it, with both lists left empty. The wardrobe is built as a JSON tree and
 * dumped to text before parsing, so edits are made on the tree and the reader still sees a file's
 * text.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "data/OutfitData.h"

namespace {

using NALVEX::Gumbrawl::OutfitData;
using Json = nlohmann::json;

// Fourteen outfits and four bosses that cycle through the patterns, every name its own.
Json SmallWardrobe() {
  const char* patterns[] = {"belt", "stripes", "checks", "sash"};
  // Colours are computed from the index, so a look read from the wrong place shows up: outfit 5
  // has cloth 5, 10, 15 and accent 255, 250, 0. The highest index, 13, gives 39 at most in cloth,
  // well within 255. Patterns repeat every four, so outfit 5 has stripes like outfit 1.
  const auto look = [&](const std::string& name, int i) {
    return Json{{"name", name},
                {"cloth", {i, 2 * i, 3 * i}},
                {"accent", {255, 255 - i, 0}},
                {"skin", {236, 190, 150}},
                {"pattern", patterns[i % 4]}};
  };
  Json doc = {{"outfits", Json::array()}, {"bosses", Json::array()}};
  // Outfits and bosses get different name prefixes because a name may be used only once across
  // both lists.
  for (int i = 0; i < OutfitData::kCatalogueSize; ++i) doc["outfits"].push_back(look("Outfit " + std::to_string(i), i));
  for (int i = 0; i < OutfitData::kBossCount; ++i) doc["bosses"].push_back(look("Boss " + std::to_string(i), i));
  return doc;
}

TEST(OutfitDataTest, ReadsEveryLookWithItsPattern) {
  const OutfitData::Result result = OutfitData::Parse(SmallWardrobe().dump());
  ASSERT_TRUE(result.Ok()) << result.error;
  // The sizes are written out and not taken from the constants, so changing a constant fails here
  // and has to be a deliberate step.
  ASSERT_EQ(result.catalogue.size(), 14u);
  ASSERT_EQ(result.bosses.size(), 4u);
  const OutfitData::Look& look = result.catalogue[5];
  EXPECT_EQ(look.name, "Outfit 5");
  // The file gives three channels and the reader fills in an alpha of 255.
  EXPECT_EQ(look.cloth, (platform::Color32{5, 10, 15, 255}));
  EXPECT_EQ(look.accent, (platform::Color32{255, 250, 0, 255}));
  EXPECT_EQ(look.skin, (platform::Color32{236, 190, 150, 255}));
  // In the same order as the pattern words in SmallWardrobe; the two lists must change together.
  const OutfitData::Pattern expected[] = {OutfitData::Pattern::Belt, OutfitData::Pattern::Stripes,
                                          OutfitData::Pattern::Checks, OutfitData::Pattern::Sash};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(result.catalogue[static_cast<std::size_t>(i)].pattern, expected[i]) << i;
    EXPECT_EQ(result.bosses[static_cast<std::size_t>(i)].name, "Boss " + std::to_string(i));
  }
}

// A label, an edit to a valid wardrobe and the full message expected after it.
struct BrokenCase {
  const char* what;
  std::function<void(Json&)> breakIt;
  const char* error;
};

TEST(OutfitDataTest, EveryBrokenRuleNamesTheFileAndTheField) {
  // Returns a reference, so that the cases change the wardrobe itself and not a copy of outfit 3.
  const auto outfit3 = [](Json& d) -> Json& { return d["outfits"][3]; };
  // The list lengths are fixed, so an empty boss list is reported as a wrong count and not as
  // empty. The fifteenth outfit is a copy of the first and repeats its name too, yet the count is
  // what must be reported: lengths come before names. Colours have one message for all mistakes,
  // be it range, fraction, alpha or text.
  const BrokenCase cases[] = {
      {"a list, not an object", [](Json& d) { d = Json::array(); }, "outfits.json: (document): not an object"},
      {"no catalogue", [](Json& d) { d.erase("outfits"); }, "outfits.json: outfits: missing"},
      {"no bosses", [](Json& d) { d.erase("bosses"); }, "outfits.json: bosses: missing"},
      {"typo at the top", [](Json& d) { d["boss"] = Json::array(); }, "outfits.json: boss: unknown field"},
      {"catalogue not a list", [](Json& d) { d["outfits"] = "all"; }, "outfits.json: outfits: not an array"},
      {"a tile short", [](Json& d) { d["outfits"].erase(13); },
       "outfits.json: outfits: 13 outfits, not 14 (one per wardrobe tile)"},
      {"a tile over", [](Json& d) { d["outfits"].push_back(d["outfits"][0]); },
       "outfits.json: outfits: 15 outfits, not 14 (one per wardrobe tile)"},
      {"a boss short", [](Json& d) { d["bosses"].erase(3); },
       "outfits.json: bosses: 3 bosses, not 4 (one per boss index 0..3)"},
      {"no bosses at all", [](Json& d) { d["bosses"] = Json::array(); },
       "outfits.json: bosses: 0 bosses, not 4 (one per boss index 0..3)"},
      {"outfit not an object", [](Json& d) { d["outfits"][2] = "Blue Gi"; }, "outfits.json: outfits[2]: not an object"},
      {"typo in a field", [&](Json& d) { outfit3(d)["colour"] = {1, 2, 3}; }, "outfits.json: outfits[3].colour: unknown field"},
      {"no cloth", [&](Json& d) { outfit3(d).erase("cloth"); }, "outfits.json: outfits[3].cloth: missing"},
      {"channel past 255", [&](Json& d) { outfit3(d)["cloth"] = {256, 0, 0}; },
       "outfits.json: outfits[3].cloth: expected three integers 0..255"},
      {"negative channel", [&](Json& d) { outfit3(d)["accent"] = {0, -1, 0}; },
       "outfits.json: outfits[3].accent: expected three integers 0..255"},
      {"half a channel", [&](Json& d) { outfit3(d)["accent"] = {0, 0.5, 0}; },
       "outfits.json: outfits[3].accent: expected three integers 0..255"},
      {"an alpha channel", [&](Json& d) { outfit3(d)["skin"] = {1, 2, 3, 4}; },
       "outfits.json: outfits[3].skin: expected three integers 0..255"},
      {"a colour as text", [&](Json& d) { d["bosses"][1]["skin"] = "#ffcc99"; },
       "outfits.json: bosses[1].skin: expected three integers 0..255"},
      {"no pattern", [&](Json& d) { outfit3(d).erase("pattern"); }, "outfits.json: outfits[3].pattern: missing"},
      {"unknown pattern", [&](Json& d) { outfit3(d)["pattern"] = "dots"; },
       "outfits.json: outfits[3].pattern: 'dots' is not belt, stripes, checks or sash"},
      {"pattern by number", [&](Json& d) { outfit3(d)["pattern"] = 2; }, "outfits.json: outfits[3].pattern: not a text"},
      {"nameless outfit", [](Json& d) { d["outfits"][0]["name"] = ""; }, "outfits.json: outfits[0].name: empty"},
      {"two outfits of one name",
       [](Json& d) {
         // The later of the two is reported, and the message points back to the earlier one that
         // holds the name.
         d["outfits"][1]["name"] = "Twin";
         d["outfits"][5]["name"] = "Twin";
       },
       "outfits.json: outfits[5].name: 'Twin' is taken by outfits[1].name"},
      {"a boss named like an outfit",
       [](Json& d) {
         // Names are compared across the lists as well, and here it is the boss that is reported,
         // against the outfit.
         d["outfits"][8]["name"] = "Twin";
         d["bosses"][2]["name"] = "Twin";
       },
       "outfits.json: bosses[2].name: 'Twin' is taken by outfits[8].name"},
  };
  for (const BrokenCase& c : cases) {
    // Built anew each time, as some cases replace or empty whole lists.
    Json doc = SmallWardrobe();
    c.breakIt(doc);
    const OutfitData::Result result = OutfitData::Parse(doc.dump());
    EXPECT_FALSE(result.Ok()) << c.what;
    EXPECT_TRUE(result.catalogue.empty() && result.bosses.empty()) << c.what;
    // An exact match, so a case also shows which rule is reported when an edit breaks more than
    // one.
    EXPECT_EQ(result.error, c.error) << c.what;
  }
  const OutfitData::Result broken = OutfitData::Parse("{\n  \"outfits\": [\n    {,\n", "broken.json");
  // Only the start of the message is compared: file name, line and column. The comma after the
  // brace is the sixth character of the third line.
  EXPECT_EQ(broken.error.rfind("broken.json: not valid JSON: parse error at line 3, column 6", 0), 0u) << broken.error;
}

}  // namespace
