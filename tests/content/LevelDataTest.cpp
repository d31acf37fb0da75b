/*
 * Checks how level text turns into level records, starting from a small valid roster built in
 * memory as JSON. A test takes a new copy of that roster, changes the few fields it cares about,
 * dumps it to text and parses it, so the edits reach the loader as ordinary file text. The outcome
 * is either a filled list of levels or one error string with no levels. Expectations use the
 * roster's positions, sizes and list order directly, so moving a crate or wall there can change
 * results in several tests. The last test leaves the small roster aside and checks the shape of
 * the one built into the binary.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "data/EmbeddedData.h"
#include "data/LevelData.h"

namespace {

using NALVEX::Gumbrawl::LevelData;
using Json = nlohmann::json;

// The smallest roster of two levels; level 1 has four waves, so paths such as
// levels[1].waves[3] exist. Ground 30 x 30, one wall along +z, one crate at (10, 10).
Json SmallRoster() {
  const Json spawn = {{"position", {0, 0, 0}}, {"yaw", 0}};
  // Both spawn points must stay on clear ground, or the unchanged roster would already be refused
  // and the broken cases would report the wrong error. At z -6 and 6 they are well inside the
  // ground's edge at 15 and away from the crate, which covers 9 to 11 in x and z.
  const Json wave = {{"playerSpawn", {{"position", {0, 0, -6}}, {"yaw", 0}}},
                     {"enemySpawnPoints", Json::array({{{"position", {0, 0, 6}}, {"yaw", 180}}})}};
  // Json::array is spelled out around the lists so that a list with one entry stays a list; nested
  // braces alone can be read as an object or a plain copy. The wall spans z 15 to 16, starting
  // right where the ground ends. Tilted 12 degrees, the awning reaches about 0.24 below its centre
  // at 2.4, so its lowest corner is near 2.16 and clears the head height of 2.
  Json level = {
      {"name", "Docks"},
      {"sun", {{"color", {255, 240, 220}}, {"intensity", 1}, {"direction", {0, -1, 1}}}},
      {"environment",
       {{"ground", {{"size", {30, 30}}, {"color", {100, 100, 100}}}},
        {"walls", Json::array({{{"center", {0, 1, 15.5}}, {"size", {32, 2, 1}}, {"color", {50, 50, 60}}}})},
        {"props", Json::array({{{"name", "Crate"}, {"shape", "box"}, {"center", {10, 1, 10}},
                                {"size", {2, 2, 2}}, {"color", {150, 100, 50}}}})},
        // Drawn only: a crane beyond the wall, a rug on the floor, an awning overhead, a band
        // round the crate.
        {"decor", Json::array({{{"shape", "box"}, {"center", {0, 8, 20}}, {"size", {1, 16, 1}}, {"color", {230, 180, 40}}},
                               {{"shape", "box"}, {"center", {0, 0.01, 0}}, {"size", {4, 0.02, 3}}, {"color", {150, 40, 40}}},
                               {{"shape", "box"}, {"center", {-8, 2.4, 8}}, {"size", {3, 0.06, 2}}, {"color", {200, 50, 40}},
                                {"euler", {12, 0, 0}}},
                               {{"shape", "cylinder"}, {"center", {10, 1.6, 10}}, {"size", {2.2, 0.1, 2.2}},
                                {"color", {60, 60, 60}}, {"glow", true}}})}}},
      {"boss", {{"index", 0}, {"startingHealth", 15}}},
      {"waves", Json::array({wave})}};
  // Json copies by value, so this must come after the first level is complete, and the edits below
  // leave that first level with its own name and single wave.
  Json second = level;
  second["name"] = "Bazaar";
  // Four copies give wave indices 0 to 3. The broken cases edit the last one, so a loader that
  // always reported index 0 would be caught.
  second["waves"] = Json::array({wave, wave, wave, wave});
  return {{"levels", Json::array({level, second})}};
}


// Fields left out of the roster, such as the sky, the ambient light and the floor pattern, must
// come back with usable values instead of an error. Fields that are given must arrive unchanged,
// apart from the sun's direction.
TEST(LevelDataTest, SmallRosterReadsWithItsDefaults) {
  Json doc = SmallRoster();
  // A fourth channel is optional for the sun's colour. The roster gives three, so this level is
  // changed to cover the longer form, and the alpha of 40 must survive the reading.
  doc["levels"][0]["sun"]["color"] = {10, 20, 30, 40};
  const LevelData::Result result = LevelData::Parse(doc.dump());
  // Stops the test here on failure, because a refused roster has no levels and the indexing below
  // would run past the end of an empty list.
  ASSERT_TRUE(result.Ok()) << result.error;
  ASSERT_EQ(result.levels.size(), 2u);
  const LevelData::Level& level = result.levels[0];
  EXPECT_EQ(level.name, "Docks");
  EXPECT_EQ(level.sun.color, (platform::Color32{10, 20, 30, 40}));
  EXPECT_EQ(level.sky, (platform::Color32{120, 165, 215, 255})) << "no sky given: a day blue";
  // The roster gives (0, -1, 1), whose length is the square root of 2, so y becomes -1 / 1.4142 =
  // -0.7071.
  EXPECT_NEAR(level.sun.direction.y, -0.7071f, 1e-4f);  // normalised
  EXPECT_EQ(level.walls.size(), 1u);
  EXPECT_EQ(level.props[0].shape, LevelData::Shape::Box);
  EXPECT_EQ(level.boss.startingHealth, 15);
  EXPECT_EQ(level.ground.pattern, LevelData::Pattern::Plain);
  EXPECT_EQ(level.ambient, (platform::Color32{110, 115, 130, 255})) << "no ambient given: the scene's";
  ASSERT_EQ(level.decor.size(), 4u);
  EXPECT_EQ(level.decor[2].euler, glm::vec3(12, 0, 0));
  EXPECT_TRUE(level.decor[3].glow);
  // The crate doesn't mention glow, so this reads the default, while the band round it sets the
  // flag.
  EXPECT_FALSE(level.props[0].glow);
  // The awning's box, turned 12 degrees about x, reaches further up and down than it is thick.
  EXPECT_NEAR(level.decor[2].BoundsMax().y - level.decor[2].BoundsMin().y, 2 * std::sin(glm::radians(12.f)) + 0.06f * std::cos(glm::radians(12.f)), 1e-4f);
  // Colliders and navigation obstacles are made from one list: the walls, then the props.
  ASSERT_EQ(level.Obstacles().size(), 2u);
  // The level has one wall, so index 1 is the first prop, the crate. Swapping the two groups would
  // put the wall's centre here.
  EXPECT_EQ(level.Obstacles()[1].center, glm::vec3(10, 1, 10));
  // A wave without a waveNumber is titled by its place in the level.
  EXPECT_EQ(result.levels[1].waves[3].waveNumber, "4");
  EXPECT_EQ(result.levels[1].waves[3].enemySpawnPoints[0].position, glm::vec3(0, 0, 6));
  EXPECT_EQ(result.levels[1].waves[3].enemySpawnPoints[0].yaw, 180.f);
}

// One way to spoil the roster: a label for the failure output, an edit made in place on a valid
// document, and the complete message expected back.
struct BrokenCase {
  const char* what;
  std::function<void(Json&)> breakIt;
  const char* error;
};

// Messages are compared whole, path and wording included, so rewording one in the loader means
// changing it here too. Each edit starts from a roster that parses, which ties the message to that
// edit.
TEST(LevelDataTest, EveryBrokenRuleNamesTheFileAndTheField) {
  // The explicit reference return matters: without it the lambda would return a copy, the edit
  // would be lost and the document would still parse.
  const auto level1 = [](Json& d) -> Json& { return d["levels"][1]; };
  // Captures level1 by reference, and the edits in the table capture both helpers the same way.
  // That holds because the table is used up inside this function, while the helpers are still
  // alive.
  const auto wave = [&](Json& d) -> Json& { return level1(d)["waves"][3]; };
  // Many values sit just past their limit. A wall centred at z 44.6 and 1 thick ends at 45.1, past
  // 45. The awning tilted 30 degrees instead of 12 reaches about 0.53 below its centre, so its
  // lowest corner drops to about 1.87, under head height. When a limit moves, the value here has
  // to move with it.
  const BrokenCase cases[] = {
      {"no levels", [](Json& d) { d.erase("levels"); }, "levels.json: levels: missing"},
      {"empty roster", [](Json& d) { d["levels"] = Json::array(); }, "levels.json: levels: empty"},
      {"levels not a list", [](Json& d) { d["levels"] = 4; }, "levels.json: levels: not an array"},
      {"typo at the top", [](Json& d) { d["level"] = 1; }, "levels.json: level: unknown field"},
      {"typo in a field", [&](Json& d) { level1(d)["sun"]["colour"] = {1, 2, 3}; },
       "levels.json: levels[1].sun.colour: unknown field"},
      {"nameless level", [&](Json& d) { level1(d)["name"] = ""; }, "levels.json: levels[1].name: empty"},
      {"no sun", [&](Json& d) { level1(d).erase("sun"); }, "levels.json: levels[1].sun: missing"},
      {"a see-through sky", [&](Json& d) { level1(d)["environment"]["sky"] = {10, 20, 30, 128}; },
       "levels.json: levels[1].environment.sky: expected three integers 0..255"},
      {"channel past 255", [&](Json& d) { level1(d)["sun"]["color"] = {256, 0, 0}; },
       "levels.json: levels[1].sun.color[0]: 256 is not 0..255"},
      {"two channels", [&](Json& d) { level1(d)["sun"]["color"] = {1, 2}; },
       "levels.json: levels[1].sun.color: not [r, g, b] or [r, g, b, a] with channels 0..255"},
      {"sun from below", [&](Json& d) { level1(d)["sun"]["direction"] = {0, 1, 0}; },
       "levels.json: levels[1].sun.direction: must point down (y below 0)"},
      {"negative intensity", [&](Json& d) { level1(d)["sun"]["intensity"] = -1; },
       "levels.json: levels[1].sun.intensity: below 0"},
      {"flat ground", [&](Json& d) { level1(d)["environment"]["ground"]["size"] = {30, 0}; },
       "levels.json: levels[1].environment.ground.size[1]: not above 0"},
      {"ground into the next level", [&](Json& d) { level1(d)["environment"]["ground"]["size"] = {91, 30}; },
       "levels.json: levels[1].environment.ground.size: wider than 90 (levels stand 100 apart)"},
      {"wall past the level's room", [&](Json& d) { level1(d)["environment"]["walls"][0]["center"] = {0, 1, 44.6}; },
       "levels.json: levels[1].environment.walls[0]: reaches beyond 45 of the level's origin"},
      {"wall of no height", [&](Json& d) { level1(d)["environment"]["walls"][0]["size"] = {32, 0, 1}; },
       "levels.json: levels[1].environment.walls[0].size[1]: not above 0"},
      {"unknown prop shape", [&](Json& d) { level1(d)["environment"]["props"][0]["shape"] = "cone"; },
       "levels.json: levels[1].environment.props[0].shape: 'cone' is not box, cylinder or sphere"},
      {"boss past the four", [&](Json& d) { level1(d)["boss"]["index"] = 4; },
       "levels.json: levels[1].boss.index: 4 is not 0..3"},
      {"boss without health", [&](Json& d) { level1(d)["boss"]["startingHealth"] = 0; },
       "levels.json: levels[1].boss.startingHealth: 0 is not 1..1000000"},
      {"half a hit point", [&](Json& d) { level1(d)["boss"]["startingHealth"] = 2.5; },
       "levels.json: levels[1].boss.startingHealth: not a whole number"},
      {"level without waves", [&](Json& d) { level1(d)["waves"] = Json::array(); },
       "levels.json: levels[1].waves: empty"},
      {"wave without enemies", [&](Json& d) { wave(d)["enemySpawnPoints"] = Json::array(); },
       "levels.json: levels[1].waves[3].enemySpawnPoints: empty"},
      {"more enemies than indicators",
       [&](Json& d) {
         // The wave already has one enemy, so four more make five. They stand at x -2 to 1 and z
         // 8, on open ground, which leaves their number as the only thing wrong.
         for (int i = 0; i < 4; ++i) wave(d)["enemySpawnPoints"].push_back({{"position", {i - 2, 0, 8}}, {"yaw", 0}});
       },
       "levels.json: levels[1].waves[3].enemySpawnPoints: 5 points, at most 4 (one per enemy indicator)"},
      {"no player spawn", [&](Json& d) { wave(d).erase("playerSpawn"); },
       "levels.json: levels[1].waves[3].playerSpawn: missing"},
      {"yaw as text", [&](Json& d) { wave(d)["playerSpawn"]["yaw"] = "north"; },
       "levels.json: levels[1].waves[3].playerSpawn.yaw: not a number"},
      {"flat position", [&](Json& d) { wave(d)["playerSpawn"]["position"] = {1, 2}; },
       "levels.json: levels[1].waves[3].playerSpawn.position: not an array of 3 numbers"},
      {"infinite place", [&](Json& d) { wave(d)["playerSpawn"]["position"][0] = 1e300; },
       "levels.json: levels[1].waves[3].playerSpawn.position[0]: not a finite number of at most 1000000"},
      {"floating fighter", [&](Json& d) { wave(d)["playerSpawn"]["position"] = {0, 0.6, 0}; },
       "levels.json: levels[1].waves[3].playerSpawn.position: not on the ground (y must be within 0.5 of 0)"},
      {"enemy in a wall",
       [&](Json& d) {
         // Brings the wall inside the ground, covering z 11.5 to 12.5. The other waves keep their
         // enemies at z 6, clear of it, so only the point moved next can be reported.
         level1(d)["environment"]["walls"][0]["center"] = {0, 1, 12};
         // z 11.6 lies within the wall's own thickness, and x 3 is well within its span of -16 to
         // 16.
         wave(d)["enemySpawnPoints"][0]["position"] = {3, 0, 11.6};
       },
       "levels.json: levels[1].waves[3].enemySpawnPoints[0].position: inside levels[1].environment.walls[0]"},
      {"enemy in a crate", [&](Json& d) { wave(d)["enemySpawnPoints"][0]["position"] = {11.4, 0, 10}; },
       "levels.json: levels[1].waves[3].enemySpawnPoints[0].position: inside levels[1].environment.props[0] "
       "('Crate')"},
      {"a crate fighters would step onto",
       [&](Json& d) {
         // Centre and height change together so that the crate still rests on the ground: 0.2 plus
         // half of 0.4 puts its top at 0.4, below the 0.5 needed to stop a fighter.
         level1(d)["environment"]["props"][0]["center"] = {10, 0.2, 10};
         level1(d)["environment"]["props"][0]["size"] = {2, 0.4, 2};
       },
       "levels.json: levels[1].environment.props[0]: too low to stop a fighter (its top must be 0.5 or more above the "
       "ground)"},
      {"unknown floor", [&](Json& d) { level1(d)["environment"]["ground"]["pattern"] = "carpet"; },
       "levels.json: levels[1].environment.ground.pattern: 'carpet' is not plain, planks, tiles, asphalt, boards or tatami"},
      {"floor repeat too fine", [&](Json& d) { level1(d)["environment"]["ground"]["tile"] = 0.1; },
       "levels.json: levels[1].environment.ground.tile: below 0.25"},
      {"glow as a word", [&](Json& d) { level1(d)["environment"]["props"][0]["glow"] = "yes"; },
       "levels.json: levels[1].environment.props[0].glow: expected true or false"},
      {"typo in a piece", [&](Json& d) { level1(d)["environment"]["decor"][0]["rotation"] = {0, 0, 0}; },
       "levels.json: levels[1].environment.decor[0].rotation: unknown field"},
      {"a post in the fight with no collider",
       [&](Json& d) { level1(d)["environment"]["decor"][1]["center"] = {4, 1, 4}; },
       "levels.json: levels[1].environment.decor[1]: stands where fighters walk but has no collider (make it a "
       "prop, keep it flat, above 2 or within a wall or prop of levels[1].environment)"},
      {"an awning that dips into head height",
       [&](Json& d) { level1(d)["environment"]["decor"][2]["euler"] = {30, 0, 0}; },
       "levels.json: levels[1].environment.decor[2]: stands where fighters walk but has no collider (make it a "
       "prop, keep it flat, above 2 or within a wall or prop of levels[1].environment)"},
      {"trim standing off its crate",
       [&](Json& d) { level1(d)["environment"]["decor"][3]["center"] = {10, 1, 11.2}; },
       "levels.json: levels[1].environment.decor[3]: stands where fighters walk but has no collider (make it a "
       "prop, keep it flat, above 2 or within a wall or prop of levels[1].environment)"},
      {"scenery past the level's room", [&](Json& d) { level1(d)["environment"]["decor"][0]["center"] = {44.6, 5, 0}; },
       "levels.json: levels[1].environment.decor[0]: reaches beyond 45 of the level's origin"},
  };
  // The cases run with non-fatal checks, so one wrong message doesn't hide the results of the
  // cases after it.
  for (const BrokenCase& c : cases) {
    // Built again for each case, so that one case's damage doesn't carry over into the next.
    Json doc = SmallRoster();
    c.breakIt(doc);
    const LevelData::Result result = LevelData::Parse(doc.dump());
    EXPECT_FALSE(result.Ok()) << c.what;
    // The first level is still valid in most cases, yet it must not be handed over: an error means
    // no levels at all, never a partly read roster.
    EXPECT_TRUE(result.levels.empty()) << c.what;
    EXPECT_EQ(result.error, c.error) << c.what;
  }
}

// Covers text that fails before any field is looked at, and JSON that is well formed but has the
// wrong kind of value at its root.
TEST(LevelDataTest, TextThatIsNotJsonSaysWhere) {
  // The third line is four spaces, a brace in column 5 and a comma in column 6, where a key or a
  // closing brace was due. The second argument replaces the file name that messages start with.
  const LevelData::Result result = LevelData::Parse("{\n  \"levels\": [\n    {,\n", "broken.json");
  EXPECT_FALSE(result.Ok());
  // rfind with position 0 matches only at the start of the string, so this is a prefix test. The
  // rest of the message is the JSON library's own wording and is left open.
  EXPECT_EQ(result.error.rfind("broken.json: not valid JSON: parse error at line 3, column 6", 0), 0u)
      << result.error;
  EXPECT_EQ(LevelData::Parse("").error.rfind("levels.json: not valid JSON: ", 0), 0u);
  // An empty array parses, so this is not a syntax error. The fault lies with the root, which has
  // no field path, and the message says (document) in its place.
  EXPECT_EQ(LevelData::Parse("[]").error, "levels.json: (document): not an object");
}

// Spawn points keep a fighter's radius (0.5) clear of the ground's edge and of obstacles that
// reach below a fighter's height (2): just inside each limit reads, just outside does not.
TEST(LevelDataTest, SpawnPointLimitsSitAtTheFightersFootprint) {
  struct Edge {
    const char* what;
    glm::vec3 position;
    bool ok;
  };
  // The ground is 30 wide, so its edge is at 15, and less the radius the limit is 14.5. The crate
  // ends at x 11, which with the radius gives 11.5. Both limits are allowed values and exact in
  // binary floating point, so the test can stand right on them without a tolerance.
  const Edge edges[] = {
      {"at the ground's edge less a radius", {14.5f, 0, 0}, true},
      {"a hair past it", {14.51f, 0, 0}, false},
      {"a radius from the crate", {11.5f, 0, 10}, true},
      {"a hair into that radius", {11.49f, 0, 10}, false},
  };
  for (const Edge& e : edges) {
    Json doc = SmallRoster();
    // Moves only the first level's single enemy, so a refusal can come from no other spawn point.
    doc["levels"][0]["waves"][0]["enemySpawnPoints"][0]["position"] = {e.position.x, e.position.y, e.position.z};
    EXPECT_EQ(LevelData::Parse(doc.dump()).Ok(), e.ok) << e.what;
  }
  // An obstacle whose bottom is at a fighter's height (a sign on a wall) does not block.
  Json doc = SmallRoster();
  // The crate is 2 high, so a centre at 3 puts its bottom at exactly 2, level with the top of a
  // fighter.
  doc["levels"][0]["environment"]["props"][0]["center"] = {10, 3, 10};
  // Directly beneath the crate, where only the height can decide whether the point is blocked.
  doc["levels"][0]["waves"][0]["enemySpawnPoints"][0]["position"] = {10, 0, 10};
  EXPECT_TRUE(LevelData::Parse(doc.dump()).Ok());
  // The same document is used again with the enemy still underneath. The bottom is now at 1.99,
  // just under a fighter's height, so the crate blocks.
  doc["levels"][0]["environment"]["props"][0]["center"] = {10, 2.99, 10};
  EXPECT_FALSE(LevelData::Parse(doc.dump()).Ok());
}

// The roster the game ships: built into the binary, and shaped as the match needs it.
TEST(LevelDataTest, EmbeddedRosterIsTheGamesFourLevels) {
  ASSERT_TRUE(NALVEX::Gumbrawl::EmbeddedData::Find("levels.json").has_value());
  // A name that isn't built in must come back empty, which shows that the lookup above matched its
  // name.
  EXPECT_FALSE(NALVEX::Gumbrawl::EmbeddedData::Find("nothing.json").has_value());
  const LevelData::Result roster = LevelData::LoadEmbedded();
  ASSERT_TRUE(roster.Ok()) << roster.error;
  // Has to stop the test on a mismatch, since the next check indexes level 1 directly.
  ASSERT_EQ(roster.levels.size(), 4u);
  // Level 1 turns the camera on waves 3 to 8, so it has at least nine waves.
  EXPECT_GE(roster.levels[1].waves.size(), 9u);
  for (std::size_t l = 0; l < roster.levels.size(); ++l) {
    // With four levels this uses each boss index from 0 to 3 once, which is the whole range the
    // loader accepts.
    EXPECT_EQ(roster.levels[l].boss.index, static_cast<int>(l)) << "each level its own boss";
    EXPECT_GE(roster.levels[l].waves.size(), 5u) << "level " << l;
  }
}

}  // namespace
