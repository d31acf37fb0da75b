// The three data loaders: any document gives either data that keeps the loader's promises or
// no data and one message naming the file.
#include <cmath>
#include <string>
#include <string_view>

#include "FuzzHarnesses.h"
#include "data/LevelData.h"
#include "data/OutfitData.h"
#include "data/PropData.h"

namespace gumbrawl_fuzz {

namespace {

using NALVEX::Gumbrawl::LevelData;
using NALVEX::Gumbrawl::OutfitData;
using NALVEX::Gumbrawl::PropData;

// Views the fuzzer's bytes in place, uncopied and without a terminating NUL, so the view is good
// only while `data` is.
std::string_view Text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A failed read is all or nothing: no data, and a message that starts with the file's name.
template <class Result, class Items>
void CheckFailure(const char* harness, const Result& result, const Items& items, std::string_view fileName) {
  // Past this point the read has failed; what a successful read must hold is checked by each
  // harness itself.
  if (result.Ok()) return;
  FuzzHarnesses::OneLine(harness, result.error);
  if (!items.empty()) FuzzHarnesses::Broken(harness, "an error and data: " + result.error);
  // The colon and space are part of the match, so a message opening with "fuzz.jsonx: " would not
  // pass.
  if (!std::string_view(result.error).starts_with(std::string(fileName) + ": "))
    FuzzHarnesses::Broken(harness, "the message does not name the file: " + result.error);
}

// Infinity has to be caught here, since it would satisfy a plain `> 0` test.
bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

int FuzzLevels(const std::uint8_t* data, std::size_t size) {
  FuzzHarnesses::QuietLog();
  const char* h = "levels";
  // This name must be the one given to CheckFailure, which looks for it at the start of the
  // message.
  const LevelData::Result r = LevelData::Parse(Text(data, size), "fuzz.json");
  CheckFailure(h, r, r.levels, "fuzz.json");
  // No early return is needed for a failed read: CheckFailure has aborted if it carried levels, so
  // the list is empty here.
  for (const LevelData::Level& level : r.levels) {
    if (level.name.empty()) FuzzHarnesses::Broken(h, "a level without a name");
    if (level.waves.empty()) FuzzHarnesses::Broken(h, level.name + ": no waves");
    if (level.boss.index < 0 || level.boss.index >= LevelData::kBossCount)
      FuzzHarnesses::Broken(h, level.name + ": boss index out of range");
    // The negated form makes a NaN side fail as well. The size is a full width while the limit
    // counts from the centre, hence the halving: were the limit 50, a side of 100 would pass and
    // 101 would not.
    if (!(level.ground.size.x > 0.f && level.ground.size.y > 0.f) ||
        level.ground.size.x / 2.f > LevelData::kMaxLevelExtent || level.ground.size.y / 2.f > LevelData::kMaxLevelExtent)
      FuzzHarnesses::Broken(h, level.name + ": ground out of bounds");
    // A level sun (y of exactly 0) fails as well as one pointing up.
    if (!Finite(level.sun.direction) || !(level.sun.direction.y < 0.f))
      FuzzHarnesses::Broken(h, level.name + ": the sun does not shine down");
    for (const LevelData::Wave& wave : level.waves) {
      // From one enemy up to and including kMaxEnemiesPerWave.
      if (wave.enemySpawnPoints.empty() ||
          wave.enemySpawnPoints.size() > static_cast<std::size_t>(LevelData::kMaxEnemiesPerWave))
        FuzzHarnesses::Broken(h, level.name + ": a wave with a bad number of enemies");
      // Only the height has a limit here; x and z need just be finite.
      for (const LevelData::SpawnPoint& p : wave.enemySpawnPoints)
        if (!Finite(p.position) || std::abs(p.position.y) > LevelData::kMaxSpawnHeight || !std::isfinite(p.yaw))
          FuzzHarnesses::Broken(h, level.name + ": an enemy spawn point off the ground");
      if (!Finite(wave.playerSpawn.position) || std::abs(wave.playerSpawn.position.y) > LevelData::kMaxSpawnHeight)
        FuzzHarnesses::Broken(h, level.name + ": the player's spawn point off the ground");
    }
  }
  return 0;
}

int FuzzOutfits(const std::uint8_t* data, std::size_t size) {
  FuzzHarnesses::QuietLog();
  const char* h = "outfits";
  const OutfitData::Result r = OutfitData::Parse(Text(data, size), "fuzz.json");
  CheckFailure(h, r, r.catalogue, "fuzz.json");
  // One call per list, so a failed read that empties the catalogue but leaves bosses behind is
  // still caught.
  CheckFailure(h, r, r.bosses, "fuzz.json");
  // The counts must match exactly. Ok() guards the test because a failed read has two empty lists,
  // which is correct for it.
  if (r.Ok() && (r.catalogue.size() != static_cast<std::size_t>(OutfitData::kCatalogueSize) ||
                 r.bosses.size() != static_cast<std::size_t>(OutfitData::kBossCount)))
    FuzzHarnesses::Broken(h, "read with " + std::to_string(r.catalogue.size()) + " outfits and " +
                                 std::to_string(r.bosses.size()) + " bosses");
  return 0;
}

int FuzzProps(const std::uint8_t* data, std::size_t size) {
  FuzzHarnesses::QuietLog();
  const char* h = "props";
  const PropData::Result r = PropData::Parse(Text(data, size), "fuzz.json");
  CheckFailure(h, r, r.props, "fuzz.json");
  // A failed read has no props, and the checks below index the list.
  if (!r.Ok()) return 0;
  // Has to precede `props[0]`: Broken does not return, so a list of the wrong length is never
  // indexed.
  if (r.props.size() != static_cast<std::size_t>(PropData::kCount))
    FuzzHarnesses::Broken(h, "read with " + std::to_string(r.props.size()) + " props");
  if (!r.props[0].pieces.empty()) FuzzHarnesses::Broken(h, "prop 0 has pieces");
  // All three sides must be above zero, so a flat piece such as 1 x 0 x 1 is refused; position and
  // angles may take any finite value.
  for (const PropData::Prop& prop : r.props)
    for (const PropData::Piece& piece : prop.pieces)
      if (!Finite(piece.size) || !Finite(piece.position) || !Finite(piece.euler) ||
          !(piece.size.x > 0.f && piece.size.y > 0.f && piece.size.z > 0.f))
        FuzzHarnesses::Broken(h, prop.name + ": a piece of no size or off the map");
  return 0;
}

}  // namespace gumbrawl_fuzz
