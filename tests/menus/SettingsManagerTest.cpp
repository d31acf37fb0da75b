/*
 * Checks what SettingsManager hands to the operating-system layer when its share and link calls
 * run. A HeadlessOs installed as the Os backend records shares and opened addresses, and the tests
 * read those records back. The backend is shared state, so the fixture installs a new one for each
 * test and removes it afterwards. Share text goes through composite formatting, where a bad brace
 * cancels the share, while links choose their address by platform name.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "menus/SettingsManager.h"
#include "platform/os/HeadlessOs.h"
#include "platform/os/Os.h"
#include "platform/ui/Image.h"

using NALVEX::Gumbrawl::SettingsManager;
using platform::HeadlessOs;
using platform::Os;

namespace {

constexpr const char* kAndroidStore = "https://play.example.com/store/apps/details?id=gumbrawl";
constexpr const char* kIosStore = "https://apps.example.com/app/gumbrawl/id42";

// The menu's links as a scene sets them, over the headless share sheet and browser.
class SettingsManagerTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    auto owned = std::make_unique<HeadlessOs>();
    // Taken before the move: Os then owns the backend, and this borrowed pointer goes bad as soon
    // as another one is set.
    os = owned.get();
    Os::SetBackend(std::move(owned));
    links = &scene->CreateObject("Settings").AddComponent<SettingsManager>();
    links->shareImage = &scene->CreateObject("ShareImage").AddComponent<platform::Image>("share_banner");
    links->url_share_android = kAndroidStore;
    links->url_share_iOS = kIosStore;
    links->shareMessage = "Play now!";
    links->url_privacy_android = "https://example.com/privacy/android";
    links->url_privacy_iOS = "https://example.com/privacy/ios";
    links->url_moreGames_android = "https://example.com/games/android";
    links->url_moreGames_iOS = "https://example.com/games/ios";
  }
  void TearDown() override {
    // Takes the recording backend out so that it does not stay in place for later tests; os must
    // not be used after this.
    Os::SetBackend(nullptr);
    EngineFixture::TearDown();
  }

  HeadlessOs* os = nullptr;
  SettingsManager* links = nullptr;
};

TEST_F(SettingsManagerTest, ShareSendsThePictureTheProductNameAndTheExactTextWithNoSubject) {
  ASSERT_TRUE(links->SendCall("Share")) << "bound to the share button by name";
  // LastShared is dereferenced next, so a missing share has to end the test here.
  ASSERT_EQ(os->ShareCount(), 1);
  const platform::ShareContent& shared = *os->LastShared();
  // The space before the first line break belongs to the fixed text that follows the message, not
  // to the message itself.
  EXPECT_EQ(shared.text,
            "Play now! \n For Android : \n"
            "https://play.example.com/store/apps/details?id=gumbrawl"
            "\n For IOS : \n"
            "https://apps.example.com/app/gumbrawl/id42");
  EXPECT_EQ(shared.subject, "");
  EXPECT_EQ(shared.imageSprite, "share_banner");
  EXPECT_EQ(shared.imageFileName, "Gumbrawl");
}

// The message is part of the format: its braces are placeholders and escapes too, and a
// brace that belongs to nothing means no share at all.
TEST_F(SettingsManagerTest, TheShareMessageIsPartOfTheCompositeFormat) {
  // What the fixed part of the format expands to; each accepted message is expected in front of
  // it.
  const std::string tail = std::string(" \n For Android : \n") + kAndroidStore + "\n For IOS : \n" + kIosStore;
  struct Case {
    const char* message;
    std::optional<std::string> text;  // nothing: no share sheet
  };
  // Slot 0 is the Android address and slot 1 the iOS one. "{0,3}" asks for a width of at least 3,
  // which the address already exceeds, so no padding appears. The refused messages hold, in order,
  // a brace opened without a slot number, one that closes nothing, slot 2 where only 0 and 1
  // exist, and a slot that is not a number.
  const Case cases[] = {
      {"", tail},
      {"Get it: {0}", std::string("Get it: ") + kAndroidStore + tail},
      {"{1} or {0,3}", std::string(kIosStore) + " or " + kAndroidStore + tail},
      {"{{Gumbrawl}}", "{Gumbrawl}" + tail},
      {"Brawl {", std::nullopt},
      {"Brawl }", std::nullopt},
      {"{2}", std::nullopt},
      {"{x}", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("message '") + c.message + "'");
    // A fresh backend starts this case with no shares counted. Setting it leaves the old os
    // pointer stale, so os is fetched again; the cast holds because a HeadlessOs was just
    // installed.
    Os::SetBackend(std::make_unique<HeadlessOs>());
    os = &static_cast<HeadlessOs&>(Os::Backend());
    platform::LogCapture logs;
    links->shareMessage = c.message;
    links->Share();
    if (c.text) {
      ASSERT_EQ(os->ShareCount(), 1);
      EXPECT_EQ(os->LastShared()->text, *c.text);
    } else {
      EXPECT_EQ(os->ShareCount(), 0);
      EXPECT_TRUE(logs.Contains("no share"));
    }
  }
}

TEST_F(SettingsManagerTest, LinksOpenTheIosAddressOffAndroidAndNeverAnAddressThatIsNotWeb) {
  ASSERT_NE(Os::PlatformName(), "Android") << "this build runs off Android";
  ASSERT_TRUE(links->SendCall("PrivacyPolicy"));
  ASSERT_TRUE(links->SendCall("MoreGames"));
  EXPECT_EQ(os->OpenedUrls(), (std::vector<std::string>{"https://example.com/privacy/ios", "https://example.com/games/ios"}));

  platform::LogCapture logs;
  // One address has a scheme that is not web and the other is empty. The count staying at the 2
  // opened above shows that neither got through.
  links->url_privacy_iOS = "javascript:alert(1)";
  links->url_moreGames_iOS = "";
  links->PrivacyPolicy();
  links->MoreGames();
  EXPECT_EQ(os->OpenedUrls().size(), 2u) << "refused before the browser";
  EXPECT_TRUE(logs.Contains("OpenUrl refused"));
  EXPECT_EQ(os->ShareCount(), 0);
}

TEST_F(SettingsManagerTest, OnlyAndroidPicksTheAndroidAddress) {
  const std::string android = "https://example.com/a";
  const std::string iOS = "https://example.com/i";
  struct Case {
    const char* platformName;
    // Points at one of the two strings above, so that identity can be compared and not just text.
    const std::string* expected;
  };
  for (const Case c : {Case{"Android", &android}, Case{"iOS", &iOS}, Case{"Linux", &iOS}, Case{"Windows", &iOS},
                       Case{"macOS", &iOS}, Case{"android", &iOS}, Case{"", &iOS}}) {
    SCOPED_TRACE(c.platformName);
    // AddressFor returns a reference to one of its arguments, so a caller must keep those strings
    // alive while using the result. The name must match exactly: "android" and the empty name both
    // give the iOS string.
    EXPECT_EQ(&SettingsManager::AddressFor(c.platformName, android, iOS), c.expected);
  }
}

}  // namespace
