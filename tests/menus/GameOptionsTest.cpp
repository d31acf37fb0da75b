/*
 * Checks how options are read from and written to the settings file, above all with damaged rows,
 * numbers out of range, unknown names and keys that are not options. A test opens the store either
 * unseeded or on rows written beforehand with raw SQL, then calls GameOptions on it. The file is
 * read back over a second connection while the store stays open, which shows what was really
 * written and not just what the store answers. Seeding has to come before opening.
 */
#include "menus/GameOptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "platform/core/Log.h"
#include "platform/storage/Settings.h"
#include "storage/SettingsFileFixture.h"

using NALVEX::Gumbrawl::GameOptions;
using platform::Settings;

namespace {

// The game's nine keys as a player's file holds them, in SQL literals.
const std::map<std::string, std::string> kGameRows = {
    {"LevelIndex", "2"},        {"SubLevelIndex", "1"},        {"TotalLevelPassed", "9"},
    {"OutfitIndex", "3"},       {"PropIndex", "4"},            {"Coins", "2600"},
    {"UnlockedOutfits", "'1|0|0|1'"}, {"UnlockedProps", "'1|1'"}, {"Sound", "0"}};

// The store is left closed by SetUp because a test may first have to write the file. Each test
// opens it itself, directly or through OpenWith.
class GameOptionsTest : public SettingsFileFixture {
 protected:
  // Closes the store first, so this test holds no connection while the base fixture tears down. It
  // also works when no store was opened, since resetting a null pointer does nothing.
  void TearDown() override {
    store.reset();
    SettingsFileFixture::TearDown();
  }

  // Seeds a file with the nine game keys and `rows` (key -> SQL literal), then opens it.
  void OpenWith(const std::map<std::string, std::string>& rows) {
    // The value column has no declared type, so SQLite keeps each literal as it was written. With
    // an INTEGER column the text '120' would be turned into a number and that damage case would be
    // lost.
    ExecSql(File(), "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value NOT NULL)");
    // Both maps go into one table with a primary key, so `rows` must not repeat one of the nine
    // game keys. Literals are pasted in as they are, and text has to bring its own quotes.
    for (const auto* set : {&kGameRows, &rows})
      for (const auto& [key, literal] : *set)
        ExecSql(File(), "INSERT INTO settings VALUES('" + key + "', " + literal + ")");
    store = Settings::Open(dir);
  }
  // What the file holds now, read by another connection: key -> "type:quoted value".
  std::map<std::string, std::string> FileRows() {
    // The type prefix tells the number 100 ("integer:100") from the text ("text:'100'"), and
    // quoting makes a stored empty string ("text:''") differ from a missing row.
    return QueryPairs(File(), "SELECT key, typeof(value) || ':' || quote(value) FROM settings");
  }

  std::unique_ptr<Settings> store;
};

TEST_F(GameOptionsTest, AFreshStoreReadsEveryDefault) {
  store = Settings::Open(dir);
  EXPECT_TRUE(GameOptions::AllDefault(*store));
  // Pins the size of the table, so adding or dropping an option fails here until the test is
  // looked at again.
  EXPECT_EQ(GameOptions::All().size(), 15u);
  for (const GameOptions::Info& info : GameOptions::All()) {
    SCOPED_TRACE(info.key);
    // Key and button options are text with an empty default, so the numeric default and range are
    // checked for the other kinds only.
    if (info.kind == GameOptions::Kind::KeyName || info.kind == GameOptions::Kind::PadButton)
      EXPECT_EQ(GameOptions::Text(*store, info.key), "");
    else
      EXPECT_TRUE(GameOptions::Int(*store, info.key) == info.defaultValue &&
                  info.defaultValue >= info.min && info.defaultValue <= info.max);
  }
  // The loop compares the table with itself and would accept a changed default. These literals pin
  // a few of them.
  EXPECT_EQ(GameOptions::Int(*store, GameOptions::ControlsSize), 100);
  EXPECT_EQ(GameOptions::Int(*store, GameOptions::LeftHanded), 0);
  EXPECT_EQ(GameOptions::Int(*store, GameOptions::EffectsVolume), 100);
}

// Each damaged row reads as its option's default, logged once, while its neighbours (a good
// option, the nine game keys) read as stored; a later change of another option rewrites none of them.
TEST_F(GameOptionsTest, AnUnusableRowReadsAsItsDefaultAndStaysInTheFile) {
  struct Case {
    const char* key;
    const char* literal;
    const char* reads;  // int options: the number as text
    bool usable;
  };
  // The size range is 60 to 160, so 59 and 161 fall just outside and 160 just inside. A whole real
  // such as 120.0 counts as a number, 1.5 does not. 4294967396 is 2^32 + 100: cut to 32 bits it
  // would read 100, the same as the default, and only the log count tells the two apart.
  const Case cases[] = {
      {GameOptions::ControlsSize, "500", "100", false},   {GameOptions::ControlsSize, "59", "100", false},
      {GameOptions::ControlsSize, "161", "100", false},   {GameOptions::ControlsSize, "160", "160", true},
      {GameOptions::ControlsSize, "'big'", "100", false}, {GameOptions::ControlsSize, "X'00'", "100", false},
      {GameOptions::ControlsSize, "1.5", "100", false},   {GameOptions::ControlsSize, "120.0", "120", true},
      {GameOptions::ControlsSize, "'120'", "120", true},  {GameOptions::ControlsSize, "4294967396", "100", false},
      {GameOptions::ControlsOpacity, "19", "100", false}, {GameOptions::TextSize, "99", "100", false},
      {GameOptions::LeftHanded, "2", "0", false},         {GameOptions::LeftHanded, "-1", "0", false},
      {GameOptions::MusicVolume, "101", "100", false},    {GameOptions::EffectsVolume, "0", "0", true},
      {GameOptions::KeyUp, "7", "", false},               {GameOptions::KeyUp, "'notakey'", "", false},
      {GameOptions::KeyUp, "'Escape'", "", false},        {GameOptions::KeyAttack, "'escape'", "", false},
      {GameOptions::KeyAttack, "'k'", "k", true},         {GameOptions::PadAttack, "'z'", "", false},
      {GameOptions::PadAttack, "'x'", "x", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.literal);
    // Restarts the fixture by hand so each case gets its own file. The pairs stay balanced: this
    // ends the previous SetUp, and the framework's TearDown ends the last one.
    TearDown();
    SetUp();
    OpenWith({{c.key, c.literal}, {GameOptions::HighContrastSign, "1"}});
    // Taken before the first read, so a read that repaired or removed the bad row would show up in
    // the comparison at the end.
    const std::map<std::string, std::string> before = FileRows();
    platform::LogCapture log;
    const GameOptions::Kind kind = GameOptions::Find(c.key)->kind;
    const bool text = kind == GameOptions::Kind::KeyName || kind == GameOptions::Kind::PadButton;
    // Reads twice because the warning is expected once per bad row, not once per read.
    for (int read = 0; read < 2; ++read)
      EXPECT_EQ(text ? GameOptions::Text(*store, c.key) : std::to_string(GameOptions::Int(*store, c.key)), c.reads);
    EXPECT_EQ(std::count_if(log.Lines().begin(), log.Lines().end(),
                            [&](const std::string& line) { return line.find(c.key) != std::string::npos; }),
              c.usable ? 0 : 1);
    EXPECT_EQ(GameOptions::Int(*store, GameOptions::HighContrastSign), 1);
    EXPECT_EQ(store->GetInt("Coins", -1), 2600);
    EXPECT_EQ(store->GetInt("Sound", -1), 0);
    EXPECT_EQ(store->GetString("UnlockedOutfits", ""), "1|0|0|1");

    // The cue has no row yet, so this adds exactly one. With that row taken out again, the file
    // must equal the earlier snapshot, bad row included.
    ASSERT_TRUE(GameOptions::SetInt(*store, GameOptions::WarningCue, 1));
    std::map<std::string, std::string> after = FileRows();
    EXPECT_EQ(after.erase(GameOptions::WarningCue), 1u);
    EXPECT_EQ(after, before);
  }
}

TEST_F(GameOptionsTest, ASetIsRangeCheckedAndFlushedAtOnce) {
  store = Settings::Open(dir);
  for (const GameOptions::Info& info : GameOptions::All()) {
    if (info.kind == GameOptions::Kind::KeyName || info.kind == GameOptions::Kind::PadButton) continue;
    SCOPED_TRACE(info.key);
    EXPECT_FALSE(GameOptions::SetInt(*store, info.key, info.min - 1));
    EXPECT_FALSE(GameOptions::SetInt(*store, info.key, info.max + 1));
    EXPECT_EQ(FileRows().count(info.key), 0u);
    // The minimum goes first so that setting the maximum is a real change. A volume already reads
    // 100 by default, and setting 100 straight away would write no row for the file check below.
    EXPECT_TRUE(GameOptions::SetInt(*store, info.key, info.min));
    EXPECT_EQ(GameOptions::Int(*store, info.key), info.min);
    EXPECT_TRUE(GameOptions::SetInt(*store, info.key, info.max));
    // Another connection sees it while the store is still open: no save was waited for.
    EXPECT_EQ(FileRows()[info.key], "integer:" + std::to_string(info.max));
  }
  struct NameCase {
    const char* key;
    const char* name;
    bool accepted;
  };
  // The cases share one store and their order matters: after "rightshoulder" is accepted, "start"
  // and "k" are refused and must leave it in place. "Right" fails for its capital letter.
  for (const NameCase& c : {NameCase{GameOptions::KeyUp, "i", true}, NameCase{GameOptions::KeyAttack, "leftshift", true},
                            NameCase{GameOptions::KeyLeft, "f11", false}, NameCase{GameOptions::KeyDown, "enter", false},
                            NameCase{GameOptions::KeyRight, "Right", false}, NameCase{GameOptions::KeyRight, "a", true},
                            NameCase{GameOptions::PadAttack, "rightshoulder", true},
                            NameCase{GameOptions::PadAttack, "start", false}, NameCase{GameOptions::PadAttack, "k", false}}) {
    SCOPED_TRACE(std::string(c.key) + " " + c.name);
    const std::string was = GameOptions::Text(*store, c.key);
    EXPECT_EQ(GameOptions::SetText(*store, c.key, c.name), c.accepted);
    EXPECT_EQ(GameOptions::Text(*store, c.key), c.accepted ? c.name : was);
    // Indexing the map gives an empty string for a missing row, which is what a refused name must
    // leave when the option was never set.
    EXPECT_EQ(FileRows()[c.key], c.accepted ? "text:'" + std::string(c.name) + "'" : (was.empty() ? "" : "text:'" + was + "'"));
  }
  // The wrong kind of value for a key is refused, as is a key that is not an option.
  EXPECT_FALSE(GameOptions::SetText(*store, GameOptions::TextSize, "a"));
  EXPECT_FALSE(GameOptions::SetInt(*store, GameOptions::KeyUp, 1));
  // "Sound" is one of the game's own keys but not an option, so it must be refused here and leave
  // no row behind.
  EXPECT_FALSE(GameOptions::SetInt(*store, "Sound", 1));
  EXPECT_FALSE(store->HasKey("Sound"));
}

TEST_F(GameOptionsTest, OnlyARealChangeWritesAndResetLeavesDefaultsAndDamageAlone) {
  OpenWith({{GameOptions::ControlsSize, "'big'"}, {GameOptions::TextSize, "130"}, {GameOptions::KeyUp, "'i'"}});
  // Setting what an option already reads writes nothing, not even over the damaged row.
  ASSERT_TRUE(GameOptions::SetInt(*store, GameOptions::LeftHanded, 0));
  // The damaged row already reads as 100, so this counts as no change and the text 'big' stays.
  ASSERT_TRUE(GameOptions::SetInt(*store, GameOptions::ControlsSize, 100));
  ASSERT_TRUE(GameOptions::SetText(*store, GameOptions::PadAttack, ""));
  const std::map<std::string, std::string> seeded = FileRows();
  EXPECT_EQ(seeded.count(GameOptions::LeftHanded), 0u);
  EXPECT_EQ(seeded.at(GameOptions::ControlsSize), "text:'big'");
  EXPECT_FALSE(GameOptions::AllDefault(*store));

  ASSERT_TRUE(GameOptions::SetInt(*store, GameOptions::ReducedFlashing, 1));
  // Reset writes a default over options that read as something else, and does not delete rows.
  // Three rows change, while the damaged size already reads as its default and is left as it is.
  GameOptions::ResetToDefaults(*store);
  EXPECT_TRUE(GameOptions::AllDefault(*store));
  std::map<std::string, std::string> expected = seeded;
  expected[GameOptions::TextSize] = "integer:100";
  expected[GameOptions::KeyUp] = "text:''";
  expected[GameOptions::ReducedFlashing] = "integer:0";
  EXPECT_EQ(FileRows(), expected);
}

TEST_F(GameOptionsTest, ScriptWordsSetOptionsOrSayWhy) {
  store = Settings::Open(dir);
  struct Case {
    const char* key;
    const char* word;
    bool ok;
    const char* errorHas;
  };
  // Accepted words expect an empty message part, which is found in any string, so the error text
  // is really checked for refusals only. "14O" ends in a letter, not a zero.
  for (const Case& c : {Case{GameOptions::ControlsSize, "140", true, ""},
                        Case{GameOptions::ControlsSize, "14O", false, "whole number 60..160"},
                        Case{GameOptions::ControlsSize, "200", false, "60..160"},
                        Case{GameOptions::ControlsSize, "", false, "whole number"},
                        Case{GameOptions::KeyAttack, "k", true, ""},
                        Case{GameOptions::KeyAttack, "default", true, ""},
                        Case{GameOptions::KeyAttack, "escape", false, "a key name other than enter, escape and f11 or"},
                        Case{GameOptions::PadAttack, "b", true, ""},
                        Case{GameOptions::PadAttack, "k", false, "a gamepad button (a, b, x, y, leftshoulder, rightshoulder) or"},
                        Case{"OptionNope", "1", false, "no option"},
                        Case{"Coins", "1", false, "no option"}}) {
    SCOPED_TRACE(std::string(c.key) + " " + c.word);
    std::string error;
    EXPECT_EQ(GameOptions::SetFromText(*store, c.key, c.word, error), c.ok);
    EXPECT_NE(error.find(c.errorHas), std::string::npos) << error;
  }
  // The three refused sizes left the accepted 140 alone, and "default" put the attack key back to
  // empty after "k".
  EXPECT_EQ(GameOptions::Int(*store, GameOptions::ControlsSize), 140);
  EXPECT_EQ(GameOptions::Text(*store, GameOptions::KeyAttack), "");
  EXPECT_EQ(GameOptions::Text(*store, GameOptions::PadAttack), "b");
  EXPECT_FALSE(store->HasKey("Coins"));
}

}  // namespace
