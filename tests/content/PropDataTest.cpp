/*
 * Checks how PropData::Parse turns the text of a prop document into props, and what it reports
 * when a rule is broken. SmallProps builds a small valid document, and both tests start from it.
 * The first dumps it unchanged and reads back names, pieces and defaults. The second applies one
 * edit at a time to a fresh copy, parses the result and compares the whole error message.
 * Documents go through dump() into Parse, so the text parser is exercised as well.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "data/PropData.h"

namespace {

using NALVEX::Gumbrawl::PropData;
using Json = nlohmann::json;

// "NoProp" and ten props: prop 3 a rotated box and a cylinder, the others one sphere each.
Json SmallProps() {
  // The explicit Json::array calls matter: nlohmann would otherwise read a braced list of
  // string-led pairs as an object, and empty braces would not give an empty array.
  Json doc = {{"props", Json::array({{{"name", "NoProp"}, {"pieces", Json::array()}}})}};
  // The generated names differ (Prop1, Prop2 and so on), so a name clash arises just where a case
  // makes one.
  for (int i = 1; i < PropData::kCount; ++i)
    doc["props"].push_back(
        {{"name", "Prop" + std::to_string(i)},
         {"pieces", Json::array({{{"kind", "sphere"}, {"size", {0.1, 0.1, 0.1}}, {"position", {0, 0.2, 0}},
                                  {"color", {240, 110, 170}}}})}});
  // Prop 3 serves two purposes. Its box has unequal sizes and a turn, while its cylinder leaves
  // euler out to show the default. The cylinder's size[0] and size[2] are both 0.44, as a round
  // piece requires, and the broken cases below start from that valid state.
  doc["props"][3]["pieces"] = Json::array(
      {{{"kind", "box"}, {"size", {0.3, 0.03, 0.22}}, {"position", {0, 0.1, 0.22}}, {"euler", {0, 0, 25}},
        {"color", {210, 40, 40}}},
       {{"kind", "cylinder"}, {"size", {0.44, 0.12, 0.44}}, {"position", {-0.13, 0.14, 0}}, {"color", {25, 25, 30}}}});
  return doc;
}

TEST(PropDataTest, ReadsEveryPieceWithItsDefaults) {
  const PropData::Result result = PropData::Parse(SmallProps().dump());
  // A failed parse must stop the test here, because the lines below index into the props.
  ASSERT_TRUE(result.Ok()) << result.error;
  ASSERT_EQ(result.props.size(), 11u);
  EXPECT_EQ(result.props[0].name, "NoProp");
  EXPECT_TRUE(result.props[0].pieces.empty());
  const PropData::Prop& prop = result.props[3];
  ASSERT_EQ(prop.pieces.size(), 2u);
  EXPECT_EQ(prop.pieces[0].kind, PropData::Kind::Box);
  // The comparison is exact, so 0.3 must pass through the JSON text and come out as the same float
  // as 0.3f.
  EXPECT_EQ(prop.pieces[0].size, glm::vec3(0.3f, 0.03f, 0.22f));
  EXPECT_EQ(prop.pieces[0].position, glm::vec3(0.f, 0.1f, 0.22f));
  EXPECT_EQ(prop.pieces[0].euler, glm::vec3(0.f, 0.f, 25.f));
  // The document gives three channels; the alpha of 255 comes from the parser.
  EXPECT_EQ(prop.pieces[0].color, (platform::Color32{210, 40, 40, 255}));
  EXPECT_EQ(prop.pieces[1].kind, PropData::Kind::Cylinder);
  EXPECT_EQ(prop.pieces[1].euler, glm::vec3(0.f)) << "no euler, no turn";
  EXPECT_EQ(result.props[1].pieces[0].kind, PropData::Kind::Sphere);
}

// One way to spoil a valid document and the full message it must produce. breakIt is a
// std::function because some of the lambdas capture the piece helper, which a plain function
// pointer could not hold.
struct BrokenCase {
  const char* what;
  std::function<void(Json&)> breakIt;
  const char* error;
};

TEST(PropDataTest, EveryBrokenRuleNamesTheFileAndTheField) {
  // The explicit Json& return type is needed: without it the lambda would return a copy and the
  // edits would never reach the document. It picks prop 3's cylinder, hence pieces[1] in the
  // expected paths.
  const auto piece = [](Json& d) -> Json& { return d["props"][3]["pieces"][1]; };
  // The message holds a single fault even where an edit causes several. The size {-0.44, 0.12,
  // -0.44} is wrong at both ends, yet size[0] is the one named. Pushing a second Prop1 also
  // repeats a name, yet the count of 12 is what gets reported.
  const BrokenCase cases[] = {
      {"a list, not an object", [](Json& d) { d = Json::array(); }, "props.json: (document): not an object"},
      {"no props", [](Json& d) { d.erase("props"); }, "props.json: props: missing"},
      {"typo at the top", [](Json& d) { d["prop"] = 1; }, "props.json: prop: unknown field"},
      {"a tile short", [](Json& d) { d["props"].erase(10); }, "props.json: props: 10 props, not 11 (one per wardrobe tile)"},
      {"a tile over", [](Json& d) { d["props"].push_back(d["props"][1]); },
       "props.json: props: 12 props, not 11 (one per wardrobe tile)"},
      {"prop not an object", [](Json& d) { d["props"][2] = 2; }, "props.json: props[2]: not an object"},
      {"no prop that shows", [](Json& d) { d["props"][0]["pieces"] = d["props"][1]["pieces"]; },
       "props.json: props[0].pieces: prop 0 is no prop and has no pieces"},
      {"a prop of nothing", [](Json& d) { d["props"][3]["pieces"] = Json::array(); }, "props.json: props[3].pieces: empty"},
      {"no pieces field", [](Json& d) { d["props"][3].erase("pieces"); }, "props.json: props[3].pieces: missing"},
      {"nameless prop", [](Json& d) { d["props"][2]["name"] = ""; }, "props.json: props[2].name: empty"},
      {"two props of one name",
       [](Json& d) {
         // Both props get the same name, so the later one, at index 4, is at fault and the message
         // points back to index 2 as the holder.
         d["props"][2]["name"] = "Twin";
         d["props"][4]["name"] = "Twin";
       },
       "props.json: props[4].name: 'Twin' is taken by props[2].name"},
      {"piece not an object", [](Json& d) { d["props"][3]["pieces"][1] = "hat"; },
       "props.json: props[3].pieces[1]: not an object"},
      {"typo in a piece", [&](Json& d) { piece(d)["rotation"] = {0, 0, 0}; },
       "props.json: props[3].pieces[1].rotation: unknown field"},
      {"no kind", [&](Json& d) { piece(d).erase("kind"); }, "props.json: props[3].pieces[1].kind: missing"},
      {"unknown kind", [&](Json& d) { piece(d)["kind"] = "cone"; },
       "props.json: props[3].pieces[1].kind: 'cone' is not box, cylinder or sphere"},
      {"flat piece", [&](Json& d) { piece(d)["size"] = {0.44, 0, 0.44}; },
       "props.json: props[3].pieces[1].size[1]: not above 0"},
      {"inside-out piece", [&](Json& d) { piece(d)["size"] = {-0.44, 0.12, -0.44}; },
       "props.json: props[3].pieces[1].size[0]: not above 0"},
      {"two sizes", [&](Json& d) { piece(d)["size"] = {0.44, 0.12}; },
       "props.json: props[3].pieces[1].size: not an array of 3 numbers"},
      {"oval cylinder", [&](Json& d) { piece(d)["size"] = {0.44, 0.12, 0.4}; },
       "props.json: props[3].pieces[1].size: a cylinder is round: size[0] and size[2] (its diameter) must be equal"},
      {"oval sphere", [](Json& d) { d["props"][5]["pieces"][0]["size"] = {0.1, 0.2, 0.1}; },
       "props.json: props[5].pieces[0].size: a sphere is round: its three sizes (its diameter) must be equal"},
      {"no position", [&](Json& d) { piece(d).erase("position"); }, "props.json: props[3].pieces[1].position: missing"},
      {"position far away", [&](Json& d) { piece(d)["position"][2] = 1e300; },
       "props.json: props[3].pieces[1].position[2]: not a finite number of at most 1000000"},
      {"euler as text", [&](Json& d) { piece(d)["euler"] = "tilted"; },
       "props.json: props[3].pieces[1].euler: not an array of 3 numbers"},
      {"no colour", [&](Json& d) { piece(d).erase("color"); }, "props.json: props[3].pieces[1].color: missing"},
      {"channel past 255", [&](Json& d) { piece(d)["color"] = {300, 0, 0}; },
       "props.json: props[3].pieces[1].color: expected three integers 0..255"},
      {"see-through piece", [&](Json& d) { piece(d)["color"] = {25, 25, 30, 128}; },
       "props.json: props[3].pieces[1].color: expected three integers 0..255"},
  };
  for (const BrokenCase& c : cases) {
    // A fresh document for each case keeps one edit from hiding or causing the error of the next.
    Json doc = SmallProps();
    c.breakIt(doc);
    const PropData::Result result = PropData::Parse(doc.dump());
    EXPECT_FALSE(result.Ok()) << c.what;
    // A failure gives back no props at all, not the ones read before the fault: the oval sphere
    // sits in props[5], yet props 0 to 4 are not returned.
    EXPECT_TRUE(result.props.empty()) << c.what;
    EXPECT_EQ(result.error, c.error) << c.what;
  }
  const PropData::Result broken = PropData::Parse("{\"props\": [}", "broken.json");
  // rfind with position 0 tests for a prefix, which leaves the rest of the JSON library's wording
  // open. Column 12 is the closing brace: the text before it, up to and including the bracket, is
  // 11 characters long.
  EXPECT_EQ(broken.error.rfind("broken.json: not valid JSON: parse error at line 1, column 12", 0), 0u) << broken.error;
}

}  // namespace
