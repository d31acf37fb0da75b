#include "menus/Helper.h"

#include "menus/Notification.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace NALVEX::Gumbrawl {

void Helper::Notification(std::string message) {
  using Toast = Gumbrawl::Notification;
  platform::Engine& engine = platform::Engine::Current();
  platform::Scene* scene = engine.ActiveScene();
  // The engine logs a missing template; without a scene there is nothing to show over.
  platform::SceneObject* templateObject = engine.LoadResource(Toast::kResourceName);
  if (!templateObject || !scene) return;

  platform::SceneObject& copy = scene->Instantiate(*templateObject, nullptr);
  if (Toast* toast = copy.GetComponent<Toast>()) {
    toast->SetNotification(std::move(message));
  } else {
    platform::Log::Write("Helper.Notification: the template has no Notification component");
    scene->Destroy(copy, Toast::kLifetime);  // it still goes in time
  }

  // Local layout values stay: the toast sits where the template says within the canvas.
  // Re-parenting puts it last, over the interface and over older toasts.
  if (platform::SceneObject* canvas = scene->Find("Canvas"))
    copy.GetTransform().SetParent(&canvas->GetTransform(), /*worldPositionStays=*/false);
  else
    platform::Log::Write("Helper.Notification: no active object named 'Canvas' to show the toast on");
}

}  // namespace NALVEX::Gumbrawl
