/*
 * Turns the text of a level roster into checked `Level` values, or into no levels and one message
 * about the first fault. `LevelData::Parse` walks the document with a `Reader`, whose methods fill
 * the output in place and return false as soon as a rule breaks, so the && chains and early
 * returns carry that fault straight up. Order matters within a level: ground, walls and props are
 * read before decor and waves, because decor and spawn points are checked against them.
 * `Obstacles` and the `Decor` bounds supply the geometry for those checks.
 */
#include "data/LevelData.h"

#include <cmath>
#include <string>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "data/DataReader.h"
#include "data/EmbeddedData.h"

namespace NALVEX::Gumbrawl {

namespace {

using Json = DataReader::Json;

// The roster's own rules on top of the shared checks.
class Reader : public DataReader {
 public:
  // The check for unknown fields is made here and not in `BoxFields`, because props and decor
  // share `BoxFields` but allow more fields.
  bool Box(const Json& value, const std::string& path, LevelData::Box& out) {
    return Object(value, path, {"center", "size", "color"}) && BoxFields(value, path, out);
  }

  bool Prop(const Json& value, const std::string& path, LevelData::Prop& out) {
    if (!Object(value, path, {"name", "shape", "center", "size", "color", "glow"})) return false;
    const Json* name = Field(value, path, "name");
    if (!name || !Text(*name, path + ".name", false, out.name)) return false;
    const Json* shape = Field(value, path, "shape");
    if (!shape || !ShapeOf(*shape, path + ".shape", out.shape)) return false;
    if (!Glow(value, path, out.glow)) return false;
    // Read in place: a copy of a value recurses as deep as the value nests.
    return BoxFields(value, path, out.box);
  }

  // The box's own fields of an object already checked for unknown ones.
  bool BoxFields(const Json& value, const std::string& path, LevelData::Box& out) {
    const Json* center;
    const Json* size;
    const Json* color;
    // Each pointer is assigned and tested before it is dereferenced, so a missing field ends the
    // chain with the fault `Field` has kept. The order center, size, color also decides which
    // fault is reported when several are wrong.
    return (center = Field(value, path, "center")) && Vector(*center, path + ".center", out.center) &&
           (size = Field(value, path, "size")) && PositiveVector(*size, path + ".size", out.size) &&
           (color = Field(value, path, "color")) && Color(*color, path + ".color", out.color);
  }

  bool Decor(const Json& value, const std::string& path, LevelData::Decor& out) {
    if (!Object(value, path, {"shape", "center", "size", "color", "euler", "glow"})) return false;
    const Json* shape = Field(value, path, "shape");
    if (!shape || !ShapeOf(*shape, path + ".shape", out.shape)) return false;
    if (!Glow(value, path, out.glow)) return false;
    // Without `euler` the angles stay at 0, so the piece is not turned and its bounds are those of
    // its own box.
    if (const Json* euler = Field(value, path, "euler", false); euler && !Vector(*euler, path + ".euler", out.euler))
      return false;
    return BoxFields(value, path, out.box);
  }

  bool ShapeOf(const Json& value, const std::string& path, LevelData::Shape& out) {
    using S = LevelData::Shape;
    return Choice(value, path, {{"box", S::Box}, {"cylinder", S::Cylinder}, {"sphere", S::Sphere}}, out);
  }

  // An absent `glow` is no fault and leaves `out` as the caller had it, which is false for a fresh
  // prop or decor piece.
  bool Glow(const Json& object, const std::string& path, bool& out) {
    const Json* glow = Field(object, path, "glow", false);
    if (!glow) return true;
    if (!glow->is_boolean()) return Fail(path + ".glow", "expected true or false");
    out = glow->get<bool>();
    return true;
  }

  // A drawn-only piece must not stand where fighters walk: they would pass through it, and
  // the navigation mesh would lead them into it.
  bool Clear(const LevelData::Level& level, const LevelData::Decor& piece, const std::string& path,
             const std::string& levelPath) {
    // The bounds are those of the turned piece, so a tilted board counts with the floor area and
    // height it really takes up.
    const glm::vec3 lo = piece.BoundsMin(), hi = piece.BoundsMax();
    const glm::vec2 half = level.ground.size / 2.f;
    const bool overGround = lo.x < half.x && hi.x > -half.x && lo.z < half.y && hi.z > -half.y;
    // Three cases pass at once: beside the ground, flat, or overhead. With the present limits, a
    // rug whose top is at 0.05 and a lamp whose underside is at 2 both pass, while a crate from 0
    // to 1 goes on to the trim test.
    if (!overGround || hi.y <= LevelData::kMaxFlatHeight || lo.y >= LevelData::kFighterHeight) return true;
    const float t = LevelData::kTrimReach;
    // The piece's footprint must fit whole within one obstacle grown by the trim reach; two
    // neighbouring obstacles do not add up. A wall spanning x 4.5 to 5.5 takes trim from 4.35 to
    // 5.65. Walls and props must already be read, or trim would find nothing to belong to.
    for (const LevelData::Box& box : level.Obstacles()) {
      const glm::vec3 bLo = box.center - box.size / 2.f - t, bHi = box.center + box.size / 2.f + t;
      if (lo.x >= bLo.x && hi.x <= bHi.x && lo.z >= bLo.z && hi.z <= bHi.z) return true;
    }
    return Fail(path, "stands where fighters walk but has no collider (make it a prop, keep it flat, above " +
                          Short(LevelData::kFighterHeight) + " or within a wall or prop of " + levelPath + ")");
  }

  bool Spawn(const Json& value, const std::string& path, LevelData::SpawnPoint& out) {
    const Json* position;
    const Json* yaw;
    return Object(value, path, {"position", "yaw"}) && (position = Field(value, path, "position")) &&
           Vector(*position, path + ".position", out.position) && (yaw = Field(value, path, "yaw")) &&
           Number(*yaw, path + ".yaw", out.yaw);
  }

  bool Sun(const Json& value, const std::string& path, LevelData::Sun& out) {
    if (!Object(value, path, {"color", "intensity", "direction"})) return false;
    const Json* color = Field(value, path, "color");
    if (!color || !Color(*color, path + ".color", out.color)) return false;
    const Json* intensity = Field(value, path, "intensity");
    if (!intensity || !Number(*intensity, path + ".intensity", out.intensity)) return false;
    // An intensity of exactly 0 passes, which gives a level without sunlight.
    if (out.intensity < 0.f) return Fail(path + ".intensity", "below 0");
    const Json* direction = Field(value, path, "direction");
    if (!direction || !Vector(*direction, path + ".direction", out.direction)) return false;
    // A sun from below (or along the horizon) lights nothing the camera sees.
    if (glm::length(out.direction) < 1e-4f || out.direction.y >= 0.f)
      return Fail(path + ".direction", "must point down (y below 0)");
    // The length test above keeps this from dividing by almost nothing. The file may give a
    // direction of any usable length: (3, -4, 0) has length 5 and is stored as (0.6, -0.8, 0).
    out.direction = glm::normalize(out.direction);
    return true;
  }

  bool Wave(const Json& value, const std::string& path, std::size_t index, LevelData::Wave& out) {
    if (!Object(value, path, {"waveNumber", "playerSpawn", "enemySpawnPoints"})) return false;
    // The default label counts from 1, so the wave at index 0 is "1". A `waveNumber` in the file
    // replaces it, even when that text is empty.
    out.waveNumber = std::to_string(index + 1);
    if (const Json* number = Field(value, path, "waveNumber", false))
      if (!Text(*number, path + ".waveNumber", true, out.waveNumber)) return false;
    const Json* player = Field(value, path, "playerSpawn");
    if (!player || !Spawn(*player, path + ".playerSpawn", out.playerSpawn)) return false;
    const Json* enemies = Field(value, path, "enemySpawnPoints");
    const std::string enemiesPath = path + ".enemySpawnPoints";
    if (!enemies || !Array(*enemies, enemiesPath, false)) return false;
    // Tested before any point is read, so a wave with five points is reported for its count and
    // not for a fault inside one of them.
    if (enemies->size() > static_cast<std::size_t>(LevelData::kMaxEnemiesPerWave))
      return Fail(enemiesPath, std::to_string(enemies->size()) + " points, at most " +
                                   std::to_string(LevelData::kMaxEnemiesPerWave) + " (one per enemy indicator)");
    out.enemySpawnPoints.resize(enemies->size());
    for (std::size_t i = 0; i < enemies->size(); ++i)
      if (!Spawn((*enemies)[i], enemiesPath + "[" + std::to_string(i) + "]", out.enemySpawnPoints[i])) return false;
    return true;
  }

  // Environment must come before waves: `Placed` measures spawn points against the ground, walls
  // and props already stored in `out`. Read the other way round, it would see the default 1 by 1
  // ground and no obstacles.
  bool Level(const Json& value, const std::string& path, LevelData::Level& out) {
    if (!Object(value, path, {"name", "sun", "environment", "boss", "waves"})) return false;
    const Json* name = Field(value, path, "name");
    if (!name || !Text(*name, path + ".name", false, out.name)) return false;
    const Json* sun = Field(value, path, "sun");
    if (!sun || !Sun(*sun, path + ".sun", out.sun)) return false;
    const Json* environment = Field(value, path, "environment");
    // Takes the whole level, since sky, ambient, ground, walls, props and decor are stored
    // directly on it and have no struct of their own.
    if (!environment || !Environment(*environment, path + ".environment", out)) return false;
    const Json* boss = Field(value, path, "boss");
    const std::string bossPath = path + ".boss";
    if (!boss || !Object(*boss, bossPath, {"index", "startingHealth"})) return false;
    const Json* bossIndex = Field(*boss, bossPath, "index");
    if (!bossIndex || !Whole(*bossIndex, bossPath + ".index", 0, LevelData::kBossCount - 1, out.boss.index)) return false;
    const Json* health = Field(*boss, bossPath, "startingHealth");
    if (!health || !Whole(*health, bossPath + ".startingHealth", 1, 1000000, out.boss.startingHealth)) return false;
    const Json* waves = Field(value, path, "waves");
    if (!waves || !Array(*waves, path + ".waves", false)) return false;
    out.waves.resize(waves->size());
    for (std::size_t i = 0; i < waves->size(); ++i) {
      const std::string wavePath = path + ".waves[" + std::to_string(i) + "]";
      // Each wave is placed right after it is read, so a badly placed spawn in wave 0 is reported
      // before any fault in wave 1.
      if (!Wave((*waves)[i], wavePath, i, out.waves[i]) || !Placed(out, out.waves[i], path, wavePath)) return false;
    }
    return true;
  }

  bool Environment(const Json& value, const std::string& path, LevelData::Level& out) {
    if (!Object(value, path, {"sky", "ambient", "ground", "walls", "props", "decor"})) return false;
    // Optional fields that are absent keep the defaults of `LevelData::Level`; one that is present
    // but malformed is still a fault.
    if (const Json* sky = Field(value, path, "sky", false); sky && !Rgb(*sky, path + ".sky", out.sky)) return false;
    if (const Json* ambient = Field(value, path, "ambient", false); ambient && !Rgb(*ambient, path + ".ambient", out.ambient))
      return false;
    const Json* ground = Field(value, path, "ground");
    const std::string groundPath = path + ".ground";
    if (!ground || !Object(*ground, groundPath, {"size", "color", "pattern", "accent", "tile"})) return false;
    const Json* size = Field(*ground, groundPath, "size");
    if (!size || !PositiveVector(*size, groundPath + ".size", out.ground.size)) return false;
    // The ground is centred on the origin, so half its size is its reach. A side of 90 reaches 45
    // and passes; 91 reaches 45.5 and fails.
    if (out.ground.size.x / 2.f > LevelData::kMaxLevelExtent || out.ground.size.y / 2.f > LevelData::kMaxLevelExtent)
      return Fail(groundPath + ".size", "wider than " + std::to_string(static_cast<int>(2 * LevelData::kMaxLevelExtent)) +
                                            " (levels stand " + std::to_string(static_cast<int>(LevelData::kLevelSpacing)) +
                                            " apart)");
    const Json* color = Field(*ground, groundPath, "color");
    if (!color || !Color(*color, groundPath + ".color", out.ground.color)) return false;
    using P = LevelData::Pattern;
    if (const Json* pattern = Field(*ground, groundPath, "pattern", false);
        pattern && !Choice(*pattern, groundPath + ".pattern",
                           {{"plain", P::Plain}, {"planks", P::Planks}, {"tiles", P::Tiles}, {"asphalt", P::Asphalt},
                            {"boards", P::Boards}, {"tatami", P::Tatami}},
                           out.ground.pattern))
      return false;
    if (const Json* accent = Field(*ground, groundPath, "accent", false);
        accent && !Rgb(*accent, groundPath + ".accent", out.ground.accent))
      return false;
    if (const Json* tile = Field(*ground, groundPath, "tile", false)) {
      if (!Number(*tile, groundPath + ".tile", out.ground.tile)) return false;
      if (out.ground.tile < 0.25f) return Fail(groundPath + ".tile", "below 0.25");
    }
    if (const Json* walls = Field(value, path, "walls", false)) {
      if (!Array(*walls, path + ".walls", true)) return false;
      out.walls.resize(walls->size());
      for (std::size_t i = 0; i < walls->size(); ++i) {
        const std::string p = path + ".walls[" + std::to_string(i) + "]";
        // The box must be read first, as the two checks after it use its center and size. The same
        // order holds for props below.
        if (!Box((*walls)[i], p, out.walls[i]) || !WithinLevel(out.walls[i], p) || !Blocks(out.walls[i], p)) return false;
      }
    }
    if (const Json* props = Field(value, path, "props", false)) {
      if (!Array(*props, path + ".props", true)) return false;
      out.props.resize(props->size());
      for (std::size_t i = 0; i < props->size(); ++i) {
        const std::string p = path + ".props[" + std::to_string(i) + "]";
        if (!Prop((*props)[i], p, out.props[i]) || !WithinLevel(out.props[i].box, p) || !Blocks(out.props[i].box, p))
          return false;
      }
    }
    // Decor is read after walls and props because `Clear` looks for a wall or prop that the piece
    // could be trim on. The order of the fields in the file makes no difference, since they are
    // looked up by name.
    if (const Json* decor = Field(value, path, "decor", false)) {
      if (!Array(*decor, path + ".decor", true)) return false;
      out.decor.resize(decor->size());
      for (std::size_t i = 0; i < decor->size(); ++i) {
        const std::string p = path + ".decor[" + std::to_string(i) + "]";
        LevelData::Decor& piece = out.decor[i];
        if (!Decor((*decor)[i], p, piece)) return false;
        const glm::vec3 lo = piece.BoundsMin(), hi = piece.BoundsMax();
        // `WithinLevel` takes a box, so one is built around the turned piece: corners (1, 0, 2)
        // and (3, 0.04, 4) give center (2, 0.02, 3) and size (2, 0.04, 2). `Blocks` is not called,
        // since flat decor is allowed to be lower than an obstacle.
        if (!WithinLevel({(lo + hi) / 2.f, hi - lo, piece.box.color}, p) || !Clear(out, piece, p, path)) return false;
      }
    }
    return true;
  }

  // The top edge alone is tested. A box with center y 0.2 and height 0.4 tops out at 0.4 and
  // fails; center 0.25 and height 0.5 just passes. Boxes hung high pass too, and `Standable` lets
  // fighters start beneath them.
  bool Blocks(const LevelData::Box& box, const std::string& path) {
    if (box.center.y + box.size.y / 2.f < LevelData::kMinObstacleHeight)
      return Fail(path, "too low to stop a fighter (its top must be " + Short(LevelData::kMinObstacleHeight) +
                            " or more above the ground)");
    return true;
  }

  // Adding half the size to the distance of the center gives the farther edge on either side of
  // the origin. A center x of -40 with size 12 reaches 46 and fails. Height is not limited here.
  bool WithinLevel(const LevelData::Box& box, const std::string& path) {
    const float reachX = std::abs(box.center.x) + box.size.x / 2.f;
    const float reachZ = std::abs(box.center.z) + box.size.z / 2.f;
    if (reachX > LevelData::kMaxLevelExtent || reachZ > LevelData::kMaxLevelExtent)
      return Fail(path, "reaches beyond " + std::to_string(static_cast<int>(LevelData::kMaxLevelExtent)) +
                            " of the level's origin");
    return true;
  }

  // Every fighter of a wave must stand on the ground and clear of walls and props, or it
  // would start inside them (and off the navigation mesh).
  bool Placed(const LevelData::Level& level, const LevelData::Wave& wave, const std::string& levelPath,
              const std::string& wavePath) {
    if (!Standable(level, wave.playerSpawn, levelPath, wavePath + ".playerSpawn")) return false;
    for (std::size_t i = 0; i < wave.enemySpawnPoints.size(); ++i)
      if (!Standable(level, wave.enemySpawnPoints[i], levelPath,
                     wavePath + ".enemySpawnPoints[" + std::to_string(i) + "]"))
        return false;
    return true;
  }

  // Tests the ground's edges, then the height, then the obstacles, and reports the first that
  // fails.
  bool Standable(const LevelData::Level& level, const LevelData::SpawnPoint& spawn, const std::string& levelPath,
                 const std::string& path) {
    const glm::vec3 p = spawn.position;
    const float r = LevelData::kFighterRadius;
    // `ground.size.y` is the extent along z. On a ground 20 wide, x may run from -9.5 to 9.5; a
    // ground narrower than a fighter's diameter has no valid spawn point.
    if (std::abs(p.x) > level.ground.size.x / 2.f - r || std::abs(p.z) > level.ground.size.y / 2.f - r)
      return Fail(path + ".position", "not on the ground (keep " + Short(r) + " inside its edges)");
    if (std::abs(p.y) > LevelData::kMaxSpawnHeight)
      return Fail(path + ".position", "not on the ground (y must be within " + Short(LevelData::kMaxSpawnHeight) + " of 0)");
    // The box is grown by the fighter's radius on x and z, and the point is tested against that. A
    // box 2 wide at x 0 blocks up to 1.5: 1.4 is inside, exactly 1.5 is clear. A box whose bottom
    // is at fighter height or above never blocks.
    const auto blocks = [&](const LevelData::Box& box) {
      const float bottom = box.center.y - box.size.y / 2.f;
      return bottom < LevelData::kFighterHeight && std::abs(p.x - box.center.x) < box.size.x / 2.f + r &&
             std::abs(p.z - box.center.z) < box.size.z / 2.f + r;
    };
    // Walls and props are searched separately, not through `Obstacles`, so the message can give
    // the index within its own list and the prop's name.
    for (std::size_t i = 0; i < level.walls.size(); ++i)
      if (blocks(level.walls[i]))
        return Fail(path + ".position", "inside " + levelPath + ".environment.walls[" + std::to_string(i) + "]");
    for (std::size_t i = 0; i < level.props.size(); ++i)
      if (blocks(level.props[i].box))
        return Fail(path + ".position", "inside " + levelPath + ".environment.props[" + std::to_string(i) + "] ('" +
                                            level.props[i].name + "')");
    return true;
  }

  // Formats a limit for a message without trailing zeros. `std::to_string` writes six decimals, so
  // 0.5 goes from "0.500000" to "0.5", and 2 from "2.000000" to "2.".
  static std::string Short(float v) {
    std::string s = std::to_string(v);
    while (!s.empty() && s.back() == '0') s.pop_back();
    // Drops the point left behind by a whole number. Until here that point has kept the loop from
    // eating into the zeros of a number such as 100.
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  }
};

}  // namespace

// Builds a new list on each call, which the caller owns. An index at or past `walls.size()`
// belongs to the prop at that index less `walls.size()`.
std::vector<LevelData::Box> LevelData::Level::Obstacles() const {
  std::vector<Box> boxes = walls;
  for (const Prop& prop : props) boxes.push_back(prop.box);
  return boxes;
}

// glm expects radians here and turns about x first, then y, then z. The bounds use this same
// rotation, so the checks in `Reader` match the turn given to whoever draws the piece.
glm::quat LevelData::Decor::Rotation() const { return glm::quat(glm::radians(euler)); }

glm::vec3 LevelData::Decor::BoundsMin() const {
  const glm::mat3 turn = glm::mat3_cast(Rotation());
  glm::vec3 reach(0.f);
  // Each column of the matrix is one of the box's own axes after the turn, and the absolute values
  // add up to the farthest reach per world axis. A box of size (4, 2, 2) turned 90 degrees about y
  // reaches (1, 1, 2) from its center. Cylinders and spheres are measured by their box as well.
  for (int axis = 0; axis < 3; ++axis) reach += glm::abs(turn[axis]) * (box.size[axis] / 2.f);
  return box.center - reach;
}

// Mirrors the lower corner through the center: center - reach becomes center + reach.
glm::vec3 LevelData::Decor::BoundsMax() const { return 2.f * box.center - BoundsMin(); }

LevelData::Result LevelData::Parse(std::string_view text, std::string_view fileName) {
  Result result;
  Json document;
  // On a syntax error `result.error` is already complete with the file name, so it is returned as
  // it stands.
  if (!DataReader::Parse(text, fileName, document, result.error)) return result;
  Reader reader;
  // Filled apart from `result`, so levels read before a fault never reach the caller.
  std::vector<Level> levels;
  if (reader.Object(document, DataReader::kRoot, {"levels"})) {
    if (const Json* list = reader.Field(document, DataReader::kRoot, "levels");
        list && reader.Array(*list, "levels", false)) {
      levels.resize(list->size());
      for (std::size_t i = 0; i < list->size(); ++i)
        if (!reader.Level((*list)[i], "levels[" + std::to_string(i) + "]", levels[i])) break;
    }
  }
  // The kept error decides the outcome, not the return values above. Every check that returns
  // false must therefore have called `Fail`, or a half-read roster would be handed out as a good
  // one.
  if (!reader.error.empty()) {
    result.error = reader.Message(fileName);
    return result;
  }
  result.levels = std::move(levels);
  return result;
}

// Parses afresh on each call and keeps no copy. A missing file comes back as an error in the
// result, just like a broken one, so callers have a single failure path to handle.
LevelData::Result LevelData::LoadEmbedded() {
  const std::optional<std::string_view> text = EmbeddedData::Find(kFileName);
  if (!text) return {{}, std::string(kFileName) + ": not built into the game"};
  return Parse(*text, kFileName);
}

}  // namespace NALVEX::Gumbrawl
