#pragma once
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Text.h"

namespace NALVEX::Gumbrawl {

/// The toast on a copy of the "Notification" template: shows one message and destroys its
/// own object 3 scaled seconds after it was created.
class Notification : public platform::Component {
 public:
  /// The name of the toast template in the resource registry.
  static constexpr const char* kResourceName = "Notification";
  /// How long a toast stays, in scaled seconds from its creation.
  static constexpr float kLifetime = 3.f;

  /// The label that shows the message. Template value.
  platform::Ref<platform::Text> notificationText;

  Notification() = default;

  /// Shows `value` in `notificationText`.
  void SetNotification(std::string value);

 protected:
  void OnCreate() override;
};

/// Registers the toast template "Notification" with platform::ResourceRegistry: a
/// user-interface object near the bottom of its parent with a dark backing, a centred white
/// Text and an OpacityGroup that lets pointers through, so a toast never swallows a tap.
/// Call once at start-up, with the scenes' registration; calling again replaces it.
void RegisterNotificationResource();

}  // namespace NALVEX::Gumbrawl
