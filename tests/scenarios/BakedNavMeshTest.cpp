#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/EmbeddedData.h"
#include "scenes/SampleScene.h"

namespace {

using NALVEX::Gumbrawl::EmbeddedData;
using NALVEX::Gumbrawl::SampleScene;

// The mesh built into the game is exactly what the levels built in voxelise to now, so loading
// it instead of voxelising changes nothing; a level changed without `make navmesh-record`
// fails here (the game would still be right, only slower to start).
TEST(BakedNavMesh, IsWhatTheGameScenesLevelsMakeByteForByte) {
  std::vector<unsigned char> fresh;
  ASSERT_EQ(SampleScene::BakeNavMesh(fresh), "");
  const std::optional<std::string_view> built = EmbeddedData::Find(SampleScene::kNavMeshFile);
  ASSERT_TRUE(built.has_value()) << SampleScene::kNavMeshFile << " is not built into the game";
  const std::string_view freshBytes(reinterpret_cast<const char*>(fresh.data()), fresh.size());
  EXPECT_TRUE(*built == freshBytes) << SampleScene::kNavMeshFile << " (" << built->size()
                                    << " bytes) is not what the levels make now (" << fresh.size()
                                    << " bytes): run make navmesh-record";
}

}  // namespace
