/*
 * Builds the toast template and runs the short life of its copies. The registered builder lays out
 * a backing with a text label and links that label to the component. A copy schedules its own
 * destruction when created, and its message is filled in separately through SetNotification.
 */
#include "menus/Notification.h"

#include "platform/core/Log.h"
#include "platform/scene/ResourceRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Alignment.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/OpacityGroup.h"
#include "platform/ui/PortraitPlacement.h"
#include "platform/ui/UiRect.h"

namespace NALVEX::Gumbrawl {

// The countdown does not depend on SetNotification, so a copy that never receives a message still
// goes.
void Notification::OnCreate() {
  // Only copies are created: the template sleeps in the dormant resource store.
  GetScene().Destroy(Object(), kLifetime);
}

void Notification::SetNotification(std::string value) {
  // Without a label the message is dropped and logged; the toast itself stays for its usual time.
  if (!notificationText) {
    platform::Log::Write("Notification: notificationText is not set in the template");
    return;
  }
  notificationText->SetText(std::move(value));
}

void RegisterNotificationResource() {
  platform::ResourceRegistry::Register(Notification::kResourceName, [](platform::Scene& store) -> platform::SceneObject& {
    platform::SceneObject& root = store.CreateObject(Notification::kResourceName);
    auto& rect = root.AddComponent<platform::UiRect>();
    // Under the top read-outs and over the fighter's head: clear of every screen's buttons.
    rect.SetAnchors({0.5f, 1.f}, {0.5f, 1.f});
    rect.SetPivot({0.5f, 1.f});
    // Anchor and pivot both sit at the top centre, so the toast spans 172 to 244 units below the
    // parent's top edge; the portrait values give 214 to 286.
    rect.SetAnchoredPosition({0.f, -172.f});
    rect.SetSizeDelta({560.f, 72.f});
    // Upright, the read-outs stand two rows deep.
    root.AddComponent<platform::PortraitPlacement>().portrait = {
        .anchorMin = {0.5f, 1.f}, .anchorMax = {0.5f, 1.f}, .pivot = {0.5f, 1.f}, .position = {0.f, -214.f},
        .sizeDelta = {560.f, 72.f}};
    auto& backing = root.AddComponent<platform::Image>();
    backing.color = platform::ColorFromBytes(30, 30, 30, 210);
    backing.raycastTarget = false;
    auto& group = root.AddComponent<platform::OpacityGroup>();
    group.interactable = false;
    group.blocksPointer = false;
    auto& toast = root.AddComponent<Notification>();

    platform::SceneObject& label = store.CreateObject("Text", &root.GetTransform());
    auto& labelRect = label.AddComponent<platform::UiRect>();
    labelRect.SetAnchors({0.f, 0.f}, {1.f, 1.f});
    // The anchors stretch over the backing, so a negative delta shrinks the label: 536 by 60
    // inside 560 by 72.
    labelRect.SetSizeDelta({-24.f, -12.f});  // a margin inside the backing
    auto& text = label.AddComponent<platform::Text>();
    text.color = platform::ColorFromBytes(255, 255, 255);
    text.fontSize = 24.f;
    text.alignment = platform::Alignment::MiddleCenter;
    text.raycastTarget = false;
    // SetNotification writes through this link and only logs when it is unset.
    toast.notificationText = &text;
    return root;
  });
}

}  // namespace NALVEX::Gumbrawl
