#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

#include "data/EmbeddedData.h"
#include "data/OutfitData.h"
#include "data/PropData.h"

namespace {

using namespace NALVEX::Gumbrawl;

// The looks the game ships: built into the binary and filling the wardrobe's tiles and the
// roster's boss indices exactly; the shipped build cannot fall back on anything else.
TEST(EmbeddedDataTest, ShippedLooksFillTheWardrobeAndTheBosses) {
  const std::vector<std::string_view> names = EmbeddedData::Names();
  for (const char* file : {OutfitData::kFileName, PropData::kFileName})
    EXPECT_NE(std::find(names.begin(), names.end(), file), names.end()) << file;

  const OutfitData::Result& outfits = OutfitData::Embedded();
  ASSERT_TRUE(outfits.Ok()) << outfits.error;
  EXPECT_EQ(outfits.catalogue.size(), 14u);
  EXPECT_EQ(outfits.bosses.size(), 4u);

  const PropData::Result& props = PropData::Embedded();
  ASSERT_TRUE(props.Ok()) << props.error;
  ASSERT_EQ(props.props.size(), 11u);
  EXPECT_TRUE(props.props[0].pieces.empty()) << "the first tile takes the prop off";
}

}  // namespace
