#pragma once
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/anim/AnimProperty.h"

namespace platform {

/// One keyframed property of one part of an animated object. The part is named by a path of
/// child names relative to the animated object ("" is the object itself, "Body/Arm" a
/// grandchild). Before the first key and after the last the track holds that key's value.
/// Made by the factory functions below; checked when its Clip is created.
class ClipTrack {
 public:
  struct Vec3Key {
    float time;  // seconds into the clip
    glm::vec3 value;
  };
  struct QuatKey {
    float time;
    glm::quat value;
  };
  struct FloatKey {
    float time;
    float value;
  };
  enum class Interpolation {
    Linear,  // lerp, or slerp for rotations
    Step,    // hold each key until the next
  };

  /// Local position keys in world units.
  static ClipTrack LocalPosition(std::string path, const std::vector<Vec3Key>& keys,
                                 Interpolation interpolation = Interpolation::Linear);
  /// Local rotation keys; neighbouring keys turn along the shorter arc.
  static ClipTrack LocalRotation(std::string path, const std::vector<QuatKey>& keys,
                                 Interpolation interpolation = Interpolation::Linear);
  /// Local rotation keys as Euler angles in degrees (see QuatFromEuler), turned into quaternions;
  /// neighbouring keys turn along the shorter arc, so keep them less than 180 degrees apart.
  static ClipTrack LocalEulerAngles(std::string path, const std::vector<Vec3Key>& degreeKeys,
                                    Interpolation interpolation = Interpolation::Linear);
  /// Local scale keys (factors per axis).
  static ClipTrack LocalScale(std::string path, const std::vector<Vec3Key>& keys,
                              Interpolation interpolation = Interpolation::Linear);
  /// Keys of the float `property` of the AnimatedFloatTarget components on the part.
  static ClipTrack Float(std::string path, std::string property, const std::vector<FloatKey>& keys,
                         Interpolation interpolation = Interpolation::Linear);

  /// Child names from the animated object, separated by '/'; "" is the object itself.
  const std::string& Path() const { return path; }
  /// What the track animates.
  AnimProperty Property() const { return property; }
  /// The float property's name; empty for transform tracks.
  const std::string& FloatName() const { return floatName; }
  /// How values between keys are made.
  Interpolation GetInterpolation() const { return interpolation; }
  /// Number of keys.
  std::size_t KeyCount() const { return times.size(); }
  /// Seconds into the clip of key `index`.
  float KeyTime(std::size_t index) const { return times[index]; }
  /// Value of key `index` (see AnimProperty for the layout).
  glm::vec4 KeyValue(std::size_t index) const { return values[index]; }

  /// The value at `time` seconds into the clip (see AnimProperty for the layout).
  glm::vec4 Sample(float time) const;

  /// Blends two values of `property` by `weight` in [0, 1]: lerp, or slerp for rotations.
  static glm::vec4 Blend(AnimProperty property, const glm::vec4& from, const glm::vec4& to, float weight);
  /// A rotation as a track value (x, y, z, w).
  static glm::vec4 FromQuat(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
  /// A track value (x, y, z, w) as a rotation.
  static glm::quat ToQuat(const glm::vec4& v) { return glm::quat(v.w, v.x, v.y, v.z); }

 private:
  friend class Clip;
  ClipTrack(std::string path, AnimProperty property, std::string floatName, Interpolation interpolation);

  std::string path;
  AnimProperty property;
  std::string floatName;
  Interpolation interpolation;
  std::vector<float> times;
  std::vector<glm::vec4> values;
};

}  // namespace platform
