/*
 * Checks the JSON snapshot that StateDump takes of an engine: its sections and their order, their
 * values, and the text written from them. Each fixture test gets a fresh engine with one small
 * scene. Build is checked as a Json value and ToString as written text, because the two treat
 * invalid bytes differently.
 */
#include "platform/dump/StateDump.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Text.h"

namespace {

using platform::StateDump;
using Json = StateDump::Json;
using Names = std::vector<std::string>;

// In the order Build emits them. The tests compare whole lists, so a section added or moved there
// must change here too.
const Names kBuiltIn = {"scene",    "frame",   "time",   "unscaledTime", "timeScale",
                        "fixedDeltaTime", "settings", "objects", "labels"};

// Gives one object a second component, so the component list can be checked for type names and
// their order.
class Marker : public platform::Component {};

// Labels on the edges of "shown": an inactive parent, a disabled label, two objects that
// share a path, and one label whose text is not UTF-8.
class StateDumpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = std::make_unique<platform::Engine>(platform::Engine::Def{});
    // Creation order matches the indexes used below: 0 Menu, 1 Hidden, 2 Inner, 3 Off, 4 and 5 the
    // two Rows, 6 Raw. An object added in between shifts them and the count of 7.
    scene = &engine->LoadScene("Fixture", [](platform::Scene& s) {
      auto& menu = s.CreateObject("Menu");
      menu.AddComponent<platform::Text>().SetText("Menu");
      auto& hidden = s.CreateObject("Hidden", &menu.GetTransform());
      hidden.AddComponent<platform::Text>().SetText("under an inactive parent");
      s.CreateObject("Inner", &hidden.GetTransform()).AddComponent<platform::Text>().SetText("inner");
      hidden.SetActive(false);
      auto& off = s.CreateObject("Off", &menu.GetTransform()).AddComponent<platform::Text>();
      off.SetText("disabled label");
      off.SetEnabled(false);
      s.CreateObject("Row").AddComponent<platform::Text>().SetText("first");
      auto& row2 = s.CreateObject("Row");
      row2.AddComponent<Marker>();
      row2.AddComponent<platform::Text>().SetText("second");
      s.CreateObject("Raw").AddComponent<platform::Text>().SetText("bad \xff byte");
    });
  }
  void TearDown() override { engine.reset(); }

  std::unique_ptr<platform::Engine> engine;
  platform::Scene* scene = nullptr;
};

TEST_F(StateDumpTest, BuiltInSectionsDescribeClockSettingsObjectsAndShownLabels) {
  engine->GetSettings().SetInt("Coins", 1500);
  engine->GetSettings().SetString("UnlockedOutfits", "0|2");
  engine->GetClock().SetTimeScale(0.2f);
  // Three steps of 1/60 s make 0.05 s unscaled and, at a time scale of 0.2, 0.01 s scaled.
  for (int i = 0; i < 3; ++i) engine->Frame(1.0 / 60.0);

  const Json dump = StateDump::Build(*engine);
  Names keys;
  for (const auto& item : dump.items()) keys.push_back(item.key());
  EXPECT_EQ(keys, kBuiltIn);

  EXPECT_EQ(dump["scene"], "Fixture");
  EXPECT_EQ(dump["frame"], 3);
  EXPECT_DOUBLE_EQ(dump["unscaledTime"].get<double>(), 3.0 / 60.0);
  EXPECT_NEAR(dump["time"].get<double>(), 0.2 * 3.0 / 60.0, 1e-9);
  EXPECT_EQ(dump["timeScale"].dump(), "0.2");  // the float's own digits, not 0.200000002980232
  EXPECT_EQ(dump["fixedDeltaTime"].dump(), "0.02");
  EXPECT_EQ(dump["settings"], Json({{"Coins", 1500}, {"UnlockedOutfits", "0|2"}}));

  const Json& objects = dump["objects"];
  ASSERT_EQ(objects.size(), 7u);
  EXPECT_EQ(objects[1], Json({{"path", "Menu/Hidden"},
                              {"active", false},
                              {"activeSelf", false},
                              {"components", Json::array({"Text"})}}));
  EXPECT_EQ(objects[2]["path"], "Menu/Hidden/Inner");
  EXPECT_EQ(objects[2]["active"], false);  // inactive through its parent only
  EXPECT_EQ(objects[2]["activeSelf"], true);
  EXPECT_EQ(objects[5]["components"], Json::array({"Marker", "Text"}));

  // Hidden, Inner and Off are absent because they are not shown. The second Row would clash with
  // the first as a key, so it becomes Row#2. The bad byte is still raw in the Json value.
  EXPECT_EQ(dump["labels"], Json({{"Menu", "Menu"}, {"Row", "first"}, {"Row#2", "second"}, {"Raw", "bad \xff byte"}}));
  // Bytes that are not UTF-8 must not stop the dump from being written.
  const std::string text = StateDump::ToString(*engine, false);
  // EF BF BD is U+FFFD, the replacement character, in UTF-8.
  EXPECT_NE(text.find("\"bad \xef\xbf\xbd byte\""), std::string::npos);
  // The first newline is also the last character, so the compact form is a single line.
  EXPECT_EQ(text.find('\n'), text.size() - 1);
  EXPECT_NE(StateDump::ToString(*engine, true).find("\n  \"frame\": 3,\n"), std::string::npos);
}

TEST_F(StateDumpTest, AddedSectionsFollowTheBuiltInOnesAndCanBeReplacedOrRemoved) {
  StateDump::AddSection("waves", [](platform::Engine&) { return Json({{"wave", 1}}); });
  StateDump::AddSection("fighters", [](platform::Engine& e) { return Json(e.ActiveScene()->ObjectCount()); });
  StateDump::AddSection("waves", [](platform::Engine&) { return Json({{"wave", 2}}); });  // keeps its place

  Names expected = kBuiltIn;
  expected.insert(expected.end(), {"waves", "fighters"});
  EXPECT_EQ(StateDump::SectionNames(), expected);
  const Json dump = StateDump::Build(*engine);
  EXPECT_EQ(dump["waves"]["wave"], 2);
  EXPECT_EQ(dump["fighters"], 7);

  // This is also the cleanup: sections are registered without an engine, so resetting the
  // fixture's engine is no substitute, and one left behind would break comparisons with kBuiltIn.
  EXPECT_TRUE(StateDump::RemoveSection("waves"));
  EXPECT_TRUE(StateDump::RemoveSection("fighters"));
  EXPECT_FALSE(StateDump::RemoveSection("fighters"));
  EXPECT_EQ(StateDump::SectionNames(), kBuiltIn);
}

// Uses no fixture, since that would load a scene. Without one the sections keep their shape: null
// for the name, an empty array for objects, an empty object for labels.
TEST(StateDumpNoScene, AnEngineWithoutASceneStillDumps) {
  platform::Engine engine(platform::Engine::Def{});
  const Json dump = StateDump::Build(engine);
  EXPECT_TRUE(dump["scene"].is_null());
  EXPECT_EQ(dump["frame"], 0);
  EXPECT_EQ(dump["objects"], Json::array());
  EXPECT_EQ(dump["labels"], Json::object());
}

}  // namespace
