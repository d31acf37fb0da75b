#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

#include "data/EmbeddedData.h"
#include "data/OutfitData.h"

namespace {

using namespace NALVEX::Gumbrawl;

// The looks the game ships: built into the binary and filling the wardrobe's tiles and the
// roster's boss indices exactly; the shipped build cannot fall back on anything else.
TEST(EmbeddedDataTest, ShippedLooksFillTheWardrobeAndTheBosses) {
  const std::vector<std::string_view> names = EmbeddedData::Names();
  EXPECT_NE(std::find(names.begin(), names.end(), OutfitData::kFileName), names.end());

  const OutfitData::Result& outfits = OutfitData::Embedded();
  ASSERT_TRUE(outfits.Ok()) << outfits.error;
  EXPECT_EQ(outfits.catalogue.size(), 14u);
  EXPECT_EQ(outfits.bosses.size(), 4u);
}

}  // namespace
