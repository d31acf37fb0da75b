/*
 * Connects track values to live scene objects. Resolve turns a path into an object, and Read and
 * Write then move one property between that object and the vec4 layout of ClipTrack. Transform
 * properties always succeed, while a float depends on the components that implement
 * AnimatedFloatTarget.
 */
#include "platform/anim/TrackBinding.h"

#include "platform/anim/AnimatedFloatTarget.h"
#include "platform/anim/ClipTrack.h"
#include "platform/scene/SceneObject.h"

namespace platform {

SceneObject* TrackBinding::Resolve(SceneObject& root, std::string_view path) {
  if (path.empty()) return &root;
  Transform* t = root.GetTransform().Find(path);
  return t ? &t->Object() : nullptr;
}

bool TrackBinding::Read(const SceneObject& part, AnimProperty property, std::string_view floatName, glm::vec4& out) {
  const Transform& t = part.GetTransform();
  switch (property) {
    case AnimProperty::LocalPosition: out = glm::vec4(t.LocalPosition(), 0.f); return true;
    case AnimProperty::LocalRotation: out = ClipTrack::FromQuat(t.LocalRotation()); return true;
    case AnimProperty::LocalScale: out = glm::vec4(t.LocalScale(), 0.f); return true;
    case AnimProperty::Float:
      // The first component that knows the name answers, so with several of them component order
      // decides which value is read. If none does, `out` is left untouched.
      for (const auto& c : part.Components())
        if (const auto* target = dynamic_cast<const AnimatedFloatTarget*>(c.get()))
          if (const auto v = target->GetAnimatedFloat(floatName)) {
            out = glm::vec4(*v, 0.f, 0.f, 0.f);
            return true;
          }
      return false;
  }
  return false;
}

bool TrackBinding::Write(SceneObject& part, AnimProperty property, std::string_view floatName, const glm::vec4& value) {
  Transform& t = part.GetTransform();
  switch (property) {
    case AnimProperty::LocalPosition: t.SetLocalPosition(glm::vec3(value)); return true;
    case AnimProperty::LocalRotation: t.SetLocalRotation(ClipTrack::ToQuat(value)); return true;
    case AnimProperty::LocalScale: t.SetLocalScale(glm::vec3(value)); return true;
    case AnimProperty::Float: {
      bool taken = false;
      // The setter call stands left of the ||, so every target is offered the value. The other way
      // round, short-circuiting would skip the rest once one had taken it.
      for (const auto& c : part.Components())
        if (auto* target = dynamic_cast<AnimatedFloatTarget*>(c.get()))
          taken = target->SetAnimatedFloat(floatName, value.x) || taken;
      return taken;
    }
  }
  return false;
}

}  // namespace platform
