#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/os/CompositeFormat.h"

using platform::CompositeFormat;

namespace {

// The share text's format, with the store addresses as its two arguments.
constexpr const char* kShareFormat = " \n For Android : \n{0}\n For IOS : \n{1}";
const std::vector<std::string> kStores = {"A", "I"};

struct FormatCase {
  std::string format;
  const char* expected;  // nullptr: the format is refused
};

TEST(CompositeFormatTest, FillsItemsAndRefusesMalformedFormats) {
  const FormatCase cases[] = {
      {std::string("Play!") + kShareFormat, "Play! \n For Android : \nA\n For IOS : \nI"},
      {kShareFormat, " \n For Android : \nA\n For IOS : \nI"},  // empty message: starts with the blank
      {"Get {0} now", "Get A now"},                             // a {0} in the message counts too
      {"{1}{0}{1}", "IAI"},
      {"{{0}} is {0}", "{0} is A"},
      {"}}{{", "}{"},
      {"[{0,3}]", "[  A]"},
      {"[{0,-3}]", "[A  ]"},
      {"[{0 , 3 }]", "[  A]"},
      {"[{0,0}]", "[A]"},
      {"{0:x}", "A"},  // texts ignore item formats
      {"{0 }", "A"},
      {"", ""},
      {"no items", "no items"},
      {"a { b", nullptr},
      {"a } b", nullptr},
      {"{", nullptr},
      {"}", nullptr},
      {"{0", nullptr},
      {"{}", nullptr},
      {"{ 0}", nullptr},
      {"{-1}", nullptr},
      {"{a}", nullptr},
      {"{2}", nullptr},  // past the two arguments
      {"{0,}", nullptr},
      {"{0,x}", nullptr},
      {"{0:{}", nullptr},
      {"{1000000}", nullptr},
      {"{0,1000000}", nullptr},
      {"ok {0} then {", nullptr},  // no partial text either
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.format);
    const CompositeFormat::Result r = CompositeFormat::Format(c.format, kStores);
    if (c.expected) {
      EXPECT_TRUE(r.ok) << r.error;
      EXPECT_EQ(r.text, c.expected);
    } else {
      EXPECT_FALSE(r.ok) << r.text;
      EXPECT_TRUE(r.text.empty());
      EXPECT_NE(r.error.find("at byte"), std::string::npos) << r.error;
    }
  }
}

TEST(CompositeFormatTest, ArgumentsAreNeverFormatsThemselves) {
  const auto r = CompositeFormat::Format("{0}-{1}", {"{1}", "}{"});
  ASSERT_TRUE(r);
  EXPECT_EQ(r.text, "{1}-}{");
  EXPECT_FALSE(CompositeFormat::Format("{0}", {}));
}

}  // namespace
