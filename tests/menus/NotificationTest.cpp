/*
 * Raises toasts through the Helper call and follows them frame by frame from creation to removal.
 * Each toast is a copy of a registered template, placed last under the object named "Canvas", with
 * its own lifetime of three scaled seconds. The tests count frames to catch removal on the exact
 * frame, and also cover a scene change, a missing canvas and a template without its component. The
 * template has to be registered before the first toast is raised.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/Helper.h"
#include "menus/Notification.h"
#include "platform/scene/ResourceRegistry.h"
#include "platform/scene/SceneRegistry.h"
#include "platform/ui/OpacityGroup.h"
#include "platform/ui/Text.h"
#include "ui/UiFixture.h"

using NALVEX::Gumbrawl::Helper;
using NALVEX::Gumbrawl::Notification;
using platform::Ref;
using platform::SceneObject;

namespace {

// 3 s times 60 frames per second. A toast must still exist after 179 frames and be gone after 180.
constexpr int kLifetimeFrames = 180;  // 3 scaled seconds at 1/60 s

// A menu under "Canvas" with one button where toasts appear, and the registered template.
class NotificationTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    NALVEX::Gumbrawl::RegisterNotificationResource();
    buy = &MakeButton("Buy", {600.f, 100.f}, {0.f, 92.f}, clicks);  // centred where toasts sit
    Frames(1);
  }

  // The toasts under "Canvas", oldest first, by sibling order.
  std::vector<SceneObject*> Toasts() const {
    std::vector<SceneObject*> out;
    // Looks at direct children that carry the component, so the button under the same canvas is
    // left out.
    for (platform::Transform* child : canvasObject->GetTransform().Children())
      if (child->Object().GetComponent<Notification>()) out.push_back(&child->Object());
    return out;
  }
  static std::string Message(const SceneObject& toast) {
    return toast.GetComponent<Notification>()->notificationText->GetText();
  }

  platform::Button* buy = nullptr;
  int clicks = 0;
};

TEST_F(NotificationTest, AToastShowsItsMessageLastUnderTheCanvasForThreeScaledSeconds) {
  Helper::Notification("Not Enough Coins.");
  const std::vector<SceneObject*> toasts = Toasts();
  ASSERT_EQ(toasts.size(), 1u);
  // A Ref turns false once its object is destroyed, so it can be tested after the toast is gone,
  // when a raw pointer would dangle.
  const Ref<SceneObject> toast = toasts[0];
  EXPECT_EQ(Message(*toast), "Not Enough Coins.");
  EXPECT_EQ(&canvasObject->GetTransform().Child(canvasObject->GetTransform().ChildCount() - 1),
            &toast->GetTransform())
      << "drawn over the interface";
  const auto* rect = toast->GetComponent<platform::UiRect>();
  EXPECT_EQ(rect->AnchorMin(), glm::vec2(0.5f, 1.f)) << "the template's layout, relative to the canvas";
  EXPECT_EQ(rect->SizeDelta(), glm::vec2(560.f, 72.f));

  Frames(kLifetimeFrames - 1);
  EXPECT_TRUE(toast);
  Frames(1);
  EXPECT_FALSE(toast) << "gone 3 s after it appeared";
  EXPECT_TRUE(Toasts().empty());
}

TEST_F(NotificationTest, ToastsNeitherReplaceNorWaitEachLivesItsOwnThreeSeconds) {
  Helper::Notification("1000 coins has been added to your account.");
  Helper::Notification("Extra rewards has been added to your account.");
  Frames(60);
  Helper::Notification("Not Enough Coins.");
  std::vector<SceneObject*> made = Toasts();
  ASSERT_EQ(made.size(), 3u);
  EXPECT_EQ(Message(*made[1]), "Extra rewards has been added to your account.") << "the newer one over the older";
  const Ref<SceneObject> first = made[0], second = made[1], third = made[2];

  // The first two have now lived 60 + 120 = 180 frames and are gone, while the third is at 120.
  // Another 59 frames bring it to 179, and one more ends it.
  Frames(kLifetimeFrames - 60);
  EXPECT_FALSE(first);
  EXPECT_FALSE(second);
  ASSERT_TRUE(third);
  Frames(59);
  EXPECT_TRUE(third);
  Frames(1);
  EXPECT_FALSE(third);
}

TEST_F(NotificationTest, AToastRaisedJustBeforeASceneChangeGoesWithTheScene) {
  // The next scene has a canvas too, so a toast that was carried over would have a place to appear
  // and would be found.
  platform::SceneRegistry::Register("NotificationTest.Next", [](platform::Scene& s) { s.CreateObject("Canvas"); });
  Helper::Notification("Not Enough Coins.");
  const Ref<SceneObject> toast = Toasts().at(0);
  ASSERT_TRUE(engine->LoadScene(std::string_view("NotificationTest.Next")));
  Frames(1);
  EXPECT_FALSE(toast);
  // Runs past the moment the toast would have ended, so a removal still pending from the old scene
  // would come due here.
  Frames(kLifetimeFrames);
  EXPECT_EQ(engine->ActiveScene()->Find("Notification"), nullptr);
  EXPECT_NE(engine->ActiveScene()->Find("Canvas"), nullptr);
}

// The toast covers the buy button it may be complaining about; a tap must still reach it.
TEST_F(NotificationTest, TheTemplateStaysDormantAndItsToastsLetTapsThrough) {
  SceneObject* tmpl = engine->LoadResource(Notification::kResourceName);
  ASSERT_NE(tmpl, nullptr);
  ASSERT_NE(tmpl->GetComponent<platform::OpacityGroup>(), nullptr);
  ASSERT_TRUE(tmpl->GetComponent<Notification>()->notificationText);

  Helper::Notification("Not Enough Coins.");
  Frames(1);
  const auto toastPoint = platform::UiSystem::ScreenPoint(*Toasts().at(0));
  ASSERT_TRUE(toastPoint);
  // Makes sure the point lies on the button as well. Otherwise the click count would say nothing
  // about taps passing through the toast.
  ASSERT_TRUE(buy->Object().GetComponent<platform::UiRect>()->ContainsScreenPoint(*toastPoint));
  Tap(*toastPoint);
  EXPECT_EQ(clicks, 1);

  Frames(kLifetimeFrames);
  EXPECT_TRUE(Toasts().empty());
  EXPECT_EQ(engine->LoadResource(Notification::kResourceName), tmpl) << "the template is never destroyed";
  EXPECT_FALSE(tmpl->ActiveInHierarchy());
  Helper::Notification("again");
  EXPECT_EQ(Toasts().size(), 1u);
}

TEST_F(NotificationTest, WithoutACanvasTheToastIsLoggedAndStillGoesInTime) {
  platform::LogCapture logs;
  // The toast code looks for an active canvas, so switching it off is the same as having none.
  canvasObject->SetActive(false);
  Helper::Notification("nowhere to show");
  EXPECT_TRUE(logs.Contains("no active object named 'Canvas'"));
  Frames(kLifetimeFrames);
  // Searches inactive objects too, so a toast that was merely hidden would still be found and fail
  // the test.
  EXPECT_EQ(scene->FindIncludingInactive("Notification"), nullptr);
}

TEST_F(NotificationTest, ATemplateWithoutItsComponentIsLoggedAndItsCopyStillGoesInTime) {
  // Registering the same name again replaces the real template. This has to happen before the
  // toast is raised, because a loaded template is kept and handed out again.
  platform::ResourceRegistry::Register(Notification::kResourceName, [](platform::Scene& s) -> SceneObject& {
    return s.CreateObject("bare");
  });
  platform::LogCapture logs;
  Helper::Notification("no label");
  NALVEX::Gumbrawl::RegisterNotificationResource();  // later engines get the real one again
  EXPECT_TRUE(logs.Contains("the template has no Notification component"));
  // The template object is called "bare", yet the copy is found as "Notification" under the
  // canvas: naming and placing do not depend on the missing component.
  ASSERT_NE(scene->Find("Canvas/Notification"), nullptr);
  Frames(kLifetimeFrames);
  EXPECT_EQ(scene->Find("Canvas/Notification"), nullptr);
}

}  // namespace
