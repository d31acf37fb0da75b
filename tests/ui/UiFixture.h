#pragma once
#include <string>

#include "EngineFixture.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

// A screen canvas of 800 × 600 pixels at scale 1 (layout units = pixels, origin at the
// bottom-left), with helpers for rectangles, buttons and pointers.
class UiFixture : public EngineFixture {
 protected:
  static constexpr glm::vec2 kScreen{800.f, 600.f};

  void SetUp() override {
    EngineFixture::SetUp();
    canvasObject = &MakeCanvas("Canvas");
  }

  platform::SceneObject& MakeCanvas(std::string name, int sortOrder = 0) {
    platform::SceneObject& o = scene->CreateObject(std::move(name));
    auto& canvas = o.AddComponent<platform::Canvas>();
    canvas.screenSize = kScreen;
    canvas.referenceResolution = kScreen;
    canvas.sortOrder = sortOrder;
    return o;
  }

  // A rectangle under `parent` (the canvas if null) with point anchors at `anchor`.
  platform::UiRect& MakeRect(std::string name, glm::vec2 size, glm::vec2 position = {0, 0},
                             platform::SceneObject* parent = nullptr,
                             glm::vec2 anchor = {0.5f, 0.5f}, glm::vec2 pivot = {0.5f, 0.5f}) {
    platform::SceneObject& o =
        scene->CreateObject(std::move(name), &(parent ? parent : canvasObject)->GetTransform());
    auto& r = o.AddComponent<platform::UiRect>();
    r.SetAnchors(anchor, anchor);
    r.SetPivot(pivot);
    r.SetSizeDelta(size);
    r.SetAnchoredPosition(position);
    return r;
  }

  // An image with a button that counts its clicks in `clicks`.
  platform::Button& MakeButton(std::string name, glm::vec2 size, glm::vec2 position, int& clicks,
                               platform::SceneObject* parent = nullptr) {
    platform::UiRect& r = MakeRect(std::move(name), size, position, parent);
    r.Object().AddComponent<platform::Image>();
    auto& b = r.Object().AddComponent<platform::Button>();
    b.onClick.AddListener([&clicks] { ++clicks; });
    return b;
  }

  // Screen positions relative to the screen's centre, for readability.
  static glm::vec2 At(float dx, float dy) { return kScreen * 0.5f + glm::vec2(dx, dy); }

  void Pointer(glm::vec2 screen, bool down, int id = 0) { platform::Input::SetPointer(id, screen, down); }
  // Press, then release one frame later, at the same place.
  void Tap(glm::vec2 screen, int id = 0) {
    Pointer(screen, true, id);
    Frames(1);
    Pointer(screen, false, id);
    Frames(1);
  }
  platform::UiSystem& Ui() { return scene->Service<platform::UiSystem>(); }

  platform::SceneObject* canvasObject = nullptr;
};
