#pragma once
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Color32.h"

namespace NALVEX::Gumbrawl {

/// The level roster as content/data/levels.json describes it: per level its name, sun,
/// environment (ground, walls, props), boss and waves with their spawn points. Everything is
/// checked when it is read; a document that breaks a rule gives no roster and one message
/// naming the file and the field, as in
///   levels.json: levels[1].waves[3].enemySpawnPoints: empty
///
/// Places are in world units relative to the level's own origin (the scene lays levels out
/// kLevelSpacing apart along +x); angles are degrees (yaw from +z towards +x); colours are
/// 8-bit [r, g, b] or [r, g, b, a].
class LevelData {
 public:
  /// The name the roster is embedded and reported under.
  static constexpr const char* kFileName = "levels.json";
  /// One enemy indicator image per enemy: no wave may hold more.
  static constexpr int kMaxEnemiesPerWave = 4;
  /// World units between the origins of two neighbouring levels.
  static constexpr float kLevelSpacing = 100.f;
  /// Everything of a level stays this close to its origin on x and z, so levels never meet.
  static constexpr float kMaxLevelExtent = 45.f;
  /// A fighter's footprint radius: spawn points keep this far from walls and props.
  static constexpr float kFighterRadius = 0.5f;
  /// Height a fighter needs: obstacles whose bottom is higher do not block a spawn point.
  static constexpr float kFighterHeight = 2.f;
  /// How far from the ground's top (y = 0) a spawn point may lie.
  static constexpr float kMaxSpawnHeight = 0.5f;
  /// Bosses are 0..kBossCount - 1 (each has its own faces).
  static constexpr int kBossCount = 4;

  enum class Shape { Box, Cylinder, Sphere };
  /// What the ground's texture shows.
  enum class Pattern { Plain, Planks, Tiles, Asphalt, Boards, Tatami };
  /// Walls and props stand at least this tall: anything lower fighters would step onto.
  static constexpr float kMinObstacleHeight = 0.5f;
  /// Flat decoration may lie on the ground this high (markings, rugs, puddles).
  static constexpr float kMaxFlatHeight = 0.05f;
  /// Trim may stand out of the wall or prop it dresses by this much.
  static constexpr float kTrimReach = 0.15f;

  struct SpawnPoint {
    glm::vec3 position{0.f};
    float yaw = 0.f;
  };
  /// An axis-aligned box: a wall, or the footprint of a prop.
  struct Box {
    glm::vec3 center{0.f};
    glm::vec3 size{1.f};
    platform::Color32 color{};
  };
  struct Prop {
    std::string name;
    Shape shape = Shape::Box;
    /// The prop fills this box (a cylinder stands along y; a sphere's diameters are the sides).
    Box box;
    /// Drawn unlit, in its own colour whatever the sun does (neon, lamps).
    bool glow = false;
  };
  /// A piece that is only drawn: it has no collider and no place in the navigation mesh, so
  /// where fighters walk it must be flat on the ground, overhead, or trim on a wall or prop.
  struct Decor {
    Shape shape = Shape::Box;
    /// The piece's own box before it is turned by `euler`.
    Box box;
    /// Degrees about x, y and z.
    glm::vec3 euler{0.f};
    bool glow = false;
    /// The turn `euler` gives (the one the piece is drawn with).
    glm::quat Rotation() const;
    /// Corners of the axis-aligned box around the turned piece.
    glm::vec3 BoundsMin() const;
    glm::vec3 BoundsMax() const;
  };
  struct Sun {
    platform::Color32 color{};
    float intensity = 1.f;
    /// Unit direction the light travels; points down.
    glm::vec3 direction{0.f, -1.f, 0.f};
  };
  /// A flat ground whose top is at y = 0, centred on the level's origin.
  struct Ground {
    glm::vec2 size{1.f};  // x by z
    platform::Color32 color{};
    Pattern pattern = Pattern::Plain;
    /// The pattern's second colour (joints, lines, specks).
    platform::Color32 accent{0, 0, 0, 255};
    /// World units one repeat of the pattern covers.
    float tile = 2.f;
  };
  struct Boss {
    /// Which boss's faces it wears, 0..kBossCount - 1.
    int index = 0;
    int startingHealth = 10;
  };
  struct Wave {
    std::string waveNumber;
    SpawnPoint playerSpawn;
    /// One per enemy, 1..kMaxEnemiesPerWave; on the last wave the first is the boss's.
    std::vector<SpawnPoint> enemySpawnPoints;
  };
  struct Level {
    std::string name;
    Sun sun;
    /// What the camera shows behind the level while it is current (optional: a day blue).
    platform::Color32 sky{120, 165, 215, 255};
    /// The light every surface gets without the sun while the level is current (optional).
    platform::Color32 ambient{110, 115, 130, 255};
    Ground ground;
    std::vector<Box> walls;
    std::vector<Prop> props;
    std::vector<Decor> decor;
    Boss boss;
    /// At least one; the last is the boss wave.
    std::vector<Wave> waves;

    /// Every box that blocks fighters, walls first, then the props' boxes: the level's
    /// colliders and the obstacles of its navigation mesh are both made from this one list.
    std::vector<Box> Obstacles() const;
  };
  /// The roster, or no levels and the message naming the file and the field at fault.
  struct Result {
    std::vector<Level> levels;
    std::string error;
    bool Ok() const { return error.empty(); }
  };

  /// Reads and checks `text` as the contents of `fileName` (named in messages).
  static Result Parse(std::string_view text, std::string_view fileName = kFileName);
  /// The roster built into the game (content/data/levels.json as it was at build time).
  static Result LoadEmbedded();
};

}  // namespace NALVEX::Gumbrawl
