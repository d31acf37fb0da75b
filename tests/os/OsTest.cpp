/*
 * Exercises the static `Os` calls against a `HeadlessOs` backend that records requests, so the
 * tests can inspect what would have reached the system. The fixture installs a fresh backend for
 * each test, which keeps recorded addresses and shares from carrying over. Calls go in through
 * `Os`, while results and simulated conditions go through the `os` pointer. Two tables drive the
 * address checks: accepted ones must arrive unchanged, refused ones must log a reason and never
 * arrive.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/os/HeadlessOs.h"
#include "platform/os/NetworkProbe.h"
#include "platform/os/Os.h"
#include "platform/os/WebAddress.h"

using namespace platform;

namespace {

class OsTest : public ::testing::Test {
 protected:
  // Ownership moves into `Os`, so the raw pointer is taken before the move and is good only while
  // this backend stays installed.
  void SetUp() override {
    auto owned = std::make_unique<HeadlessOs>();
    os = owned.get();
    Os::SetBackend(std::move(owned));
  }
  // Runs even when an ASSERT ends a test early, so no test's backend stays installed for the next
  // one.
  void TearDown() override { Os::SetBackend(nullptr); }

  HeadlessOs* os = nullptr;
};

// Addresses a browser may open: only absolute http(s) with a plain host reach the opener.
const char* const kAccepted[] = {
    "http://example.com",
    "https://example.com/",
    "HTTPS://Example.COM:8443/privacy?lang=en&x=1#top",
    "https://example.com/wiki/Brawl_(game)",  // sub-delimiters are address text, never a shell's
    "https://example.com/a%20b?q=%E2%9C%93",
    "http://127.0.0.1:8080/",
    "http://[::1]/games",
    "https://example.com:/",  // an empty port is the default port
};

// `because` is matched as a substring, so it names just the part of the message that tells one
// refusal from another.
struct RefusedCase {
  const char* address;
  const char* because;  // part of the logged reason
};

// The reasons also fix the order of checks. An address with a forbidden character and no scheme,
// such as one in backquotes, is reported for the character, so characters are examined before the
// scheme. Scheme names appear in lower case whatever the input's case. A dollar sign is refused in
// the host, while the accepted table shows other sub-delimiters passing in a path.
const RefusedCase kRefused[] = {
    {"", "empty"},
    {"javascript:alert(1)", "scheme 'javascript'"},
    {"JavaScript:alert(1)", "scheme 'javascript'"},
    {"file:///etc/passwd", "scheme 'file'"},
    {"ftp://example.com/x", "scheme 'ftp'"},
    {"data:text/html,hi", "scheme 'data'"},
    {"mailto:someone@example.com", "scheme 'mailto'"},
    {"example.com", "relative"},
    {"/privacy", "relative"},
    {"//example.com/privacy", "relative"},
    {"../privacy", "relative"},
    {"1http://example.com", "relative"},
    {"https:/example.com", "no '//'"},
    {"https:example.com", "no '//'"},
    {"https://", "no host"},
    {"https:///path", "no host"},
    {"https://:443/", "no host"},
    {" https://example.com", "a space"},  // taken exactly as written, never trimmed
    {"https://example.com ", "a space"},
    {"https://example.com; rm -rf ~", "a space"},
    {"https://example.com/`reboot`", "'`'"},
    {"https://example.com/|sh", "'|'"},
    {"https://example.com/\"quoted\"", "'\"'"},
    {"https://example.com/<script>", "'<'"},
    {"https://example.com/\nrm -rf ~", "0x0a"},
    {"https://example.com/\x7f", "0x7f"},
    {"https://exa\xc3\xa9mple.com", "0xc3"},
    {"$(xdg-open https://example.com)", "a space"},
    {"xdg-open https://example.com", "a space"},
    {"$(reboot)", "relative"},
    {"`reboot`", "'`'"},
    {"&&reboot", "relative"},
    {"https://example.com/%zz", "'%'"},
    {"https://example.com/%4", "'%'"},
    {"https://user:pw@example.com/", "user name"},
    {"https://example.com@evil.example/", "user name"},
    {"https://example.com:99999/", "port"},
    {"https://example.com:8o/", "port"},
    {"https://exa$mple.com/", "host holds '$'"},
    {"https://[::1/", "IPv6"},
    {"https://[fe80::1%25eth0]/", "IPv6"},
    {"https://example.com/a[1]", "outside the host"},
    {"https://example.com/#a#b", "second '#'"},
};

TEST_F(OsTest, OpenUrlHandsOnlyHttpAddressesToTheOpener) {
  for (const char* address : kAccepted) {
    SCOPED_TRACE(address);
    // A new capture for each address keeps the log checks from seeing lines of earlier rows.
    LogCapture logs;
    EXPECT_TRUE(Os::OpenUrl(address));
    ASSERT_FALSE(os->OpenedUrls().empty());
    EXPECT_EQ(os->OpenedUrls().back(), address) << "handed on exactly as given";
    EXPECT_TRUE(logs.Lines().empty());
  }
  // Taken after the accepted addresses, so one comparison at the end covers the whole refused
  // table.
  const std::size_t opened = os->OpenedUrls().size();

  for (const RefusedCase& c : kRefused) {
    SCOPED_TRACE(c.address);
    LogCapture logs;
    EXPECT_FALSE(Os::OpenUrl(c.address));
    ASSERT_EQ(logs.Lines().size(), 1u);
    EXPECT_TRUE(logs.Contains("OpenUrl refused")) << logs.Lines()[0];
    EXPECT_TRUE(logs.Contains(c.because)) << logs.Lines()[0];
    EXPECT_EQ(logs.Lines()[0].find('\n'), std::string::npos) << "the log shows control bytes escaped";
  }
  EXPECT_EQ(os->OpenedUrls().size(), opened) << "no refused address reached the opener";

  // The prefix alone is 20 characters, so the address is 20 over `kMaxLength`, though each of its
  // characters is acceptable.
  const std::string huge = "https://example.com/" + std::string(WebAddress::kMaxLength, 'a');
  LogCapture logs;
  EXPECT_FALSE(Os::OpenUrl(huge));
  ASSERT_EQ(logs.Lines().size(), 1u);
  EXPECT_LT(logs.Lines()[0].size(), 300u) << "a long address is cut short in the log";
}

TEST_F(OsTest, WebAddressKeepsItsParts) {
  const auto a = WebAddress::Parse("HTTPS://Example.COM:8443/p?q#f");
  ASSERT_TRUE(a);
  // The scheme is normalised to lower case, but the host keeps its spelling.
  EXPECT_EQ(a->Scheme(), "https");
  EXPECT_EQ(a->Host(), "Example.COM");
  EXPECT_EQ(a->Port(), 8443);
  const auto v6 = WebAddress::Parse("http://[2001:db8::7]/");
  ASSERT_TRUE(v6);
  // The brackets stay part of the host, so the colons inside them are not taken for a port.
  // Without a port the optional is empty; the scheme's default is not filled in.
  EXPECT_EQ(v6->Host(), "[2001:db8::7]");
  EXPECT_FALSE(v6->Port().has_value());
}

TEST_F(OsTest, OpenerFailureIsReportedAndLogged) {
  os->SetOpenSucceeds(false);
  LogCapture logs;
  EXPECT_FALSE(Os::OpenUrl("https://example.com/more-games"));
  EXPECT_TRUE(logs.Contains("could not open"));
  // The attempt is recorded even though it fails, so this list shows what was handed over, not
  // what opened.
  EXPECT_EQ(os->OpenedUrls().size(), 1u);
}

TEST_F(OsTest, HeadlessShareRecordsWhatWouldBeShared) {
  EXPECT_FALSE(os->LastShared().has_value());
  Os::Share(ShareContent{.text = "Play!\nhttps://example.com",
                         .subject = "",
                         .imageSprite = "ShareCard",
                         .imageFileName = std::string(Os::ProductName())});
  // The second share replaces the first as a whole. An image name left from the first would show
  // up in the check below, while the count covers both.
  Os::Share("second");
  ASSERT_TRUE(os->LastShared().has_value());
  EXPECT_EQ(os->LastShared()->text, "second");
  EXPECT_EQ(os->LastShared()->imageSprite, "") << "a text-only share carries no picture";
  EXPECT_EQ(os->ShareCount(), 2);
}

TEST_F(OsTest, ReachabilityPlatformAndProduct) {
  EXPECT_EQ(Os::NetworkReachability(), Reachability::ViaLocalArea) << "headless starts reachable";
  for (Reachability r : {Reachability::NotReachable, Reachability::ViaCarrier, Reachability::ViaLocalArea}) {
    os->SetReachability(r);
    EXPECT_EQ(Os::NetworkReachability(), r) << ReachabilityName(r);
  }
  EXPECT_EQ(Os::ProductName(), "Gumbrawl");
#if defined(__linux__) && !defined(__ANDROID__)
  EXPECT_EQ(Os::PlatformName(), "Linux");
#endif

  // Both NotReachable and ViaLocalArea pass, so the test does not depend on whether the machine
  // has a network.
  EXPECT_NE(NetworkProbe::Current(), Reachability::ViaCarrier) << "a desktop cannot tell a carrier";

  // This replaces the fixture's backend, so from here on the checks use `Os` and no longer `os`.
  Os::SetBackend(nullptr);
  // Casting a pointer gives null for another backend type, so a mismatch fails the check instead
  // of throwing.
  EXPECT_NE(dynamic_cast<HeadlessOs*>(&Os::Backend()), nullptr) << "the headless twin is the default";
  EXPECT_TRUE(Os::OpenUrl("https://example.com"));
}

}  // namespace
