// The player's stored controls and seeing options take effect as the game scene opens, through
// the same input layer a headless script types on; a damaged or forbidden value plays as the
// default and stays in the store as it was.
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "SampleSceneFixture.h"
#include "combat/ParticleManager.h"
#include "menus/GameOptions.h"
#include "platform/backends/headless/ScriptedInput.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Text.h"
#include "scenes/SeeingOptions.h"

namespace {

using NALVEX::Gumbrawl::GameOptions;
using Value = std::variant<int, std::string>;

class OptionEffectsTest : public SampleSceneFixture {
 protected:
  void TearDown() override {
    SampleSceneFixture::TearDown();
    platform::Text::SetSizeScale(1.f);
  }
  // Whether holding `key` (typed as a script types it) makes the player's fighter attack.
  bool Attacks(const char* key) {
    std::string error;
    EXPECT_TRUE(platform::ScriptedInput::SetKey(*engine, key, true, error)) << error;
    Frames(2);
    const bool attacking = NALVEX::Helpers::InputManager::instance->IsAttacking();
    EXPECT_TRUE(platform::ScriptedInput::SetKey(*engine, key, false, error)) << error;
    Frames(2);
    return attacking;
  }
};

TEST_F(OptionEffectsTest, StoredOptionsTakeEffectAsTheGameSceneOpens) {
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, Value>> stored;
    const char* attackKey;  // attacks; the other of "k" and "space" does not
    bool highContrast, reducedFlashing;
    float textScale;
  };
  const Case cases[] = {
      {"nothing stored", {}, "space", false, false, 1.f},
      {"chosen",
       {{GameOptions::KeyAttack, "k"}, {GameOptions::HighContrastSign, 1}, {GameOptions::ReducedFlashing, 1},
        {GameOptions::TextSize, 150}},
       "k", true, true, 1.5f},
      {"damaged",
       {{GameOptions::KeyAttack, 7}, {GameOptions::HighContrastSign, 3}, {GameOptions::ReducedFlashing, "yes"},
        {GameOptions::TextSize, 400}},
       "space", false, false, 1.f},
      {"a reserved key", {{GameOptions::KeyAttack, "enter"}}, "space", false, false, 1.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine.reset();
    engine = std::make_unique<platform::Engine>(platform::Engine::Def{.seed = 7, .settings = nullptr});
    platform::Settings& store = engine->GetSettings();
    for (const auto& [key, value] : c.stored) {
      if (const int* n = std::get_if<int>(&value))
        store.SetInt(key, *n);
      else
        store.SetString(key, std::get<std::string>(value));
    }
    const auto options = [&store] {
      auto entries = store.Entries();
      std::erase_if(entries, [](const auto& e) { return !e.first.starts_with("Option"); });
      return entries;
    };
    const auto before = options();
    Load();
    const std::string other = std::string(c.attackKey) == "k" ? "space" : "k";
    EXPECT_TRUE(Attacks(c.attackKey));
    EXPECT_FALSE(Attacks(other.c_str()));
    EXPECT_EQ(NALVEX::Gumbrawl::SeeingOptions::HighContrastSign(*scene), c.highContrast);
    EXPECT_EQ(NALVEX::Gumbrawl::ParticleManager::instance->reducedFlashing, c.reducedFlashing);
    EXPECT_FLOAT_EQ(platform::Text::SizeScale(), c.textScale);
    EXPECT_EQ(options(), before) << "reading options writes none of them";
  }
}

}  // namespace
