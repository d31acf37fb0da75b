#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/scene/ResourceRegistry.h"
#include "platform/scene/SceneRegistry.h"

using namespace platform;

namespace {

std::vector<std::string> gHooks;

class Manager : public Component {
 public:
  explicit Manager(std::string tag = "") : tag(std::move(tag)) {}
  std::string tag;

 protected:
  void OnCreate() override { gHooks.push_back(tag + ".create"); }
  void OnDestroy() override { gHooks.push_back(tag + ".destroy"); }
};

class SceneLoadTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    gHooks.clear();
    SceneRegistry::Register("LoadTarget", [](Scene& s) {
      s.CreateObject("NewManager").AddComponent<Manager>("new");
    });
    scene->CreateObject("OldManager").AddComponent<Manager>("old");
  }
};

TEST_F(SceneLoadTest, BackgroundLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
  auto load = engine->LoadSceneAsync("LoadTarget");
  ASSERT_TRUE(load);
  load->allowSceneActivation = false;
  EXPECT_EQ(load->progress, 0.f);
  Frames(5);
  EXPECT_FLOAT_EQ(load->progress, 0.9f);
  EXPECT_FALSE(load->isDone);
  EXPECT_EQ(engine->ActiveScene()->Name(), "Test");
  EXPECT_EQ(gHooks, (std::vector<std::string>{"old.create"})) << "the new scene's hooks wait";

  load->allowSceneActivation = true;
  Frames(1);
  EXPECT_TRUE(load->isDone);
  EXPECT_FLOAT_EQ(load->progress, 1.f);
  EXPECT_EQ(engine->ActiveScene()->Name(), "LoadTarget");
  EXPECT_EQ(gHooks, (std::vector<std::string>{"old.create", "old.destroy", "new.create"}))
      << "the old managers are gone before the new ones register";
  EXPECT_NE(engine->ActiveScene()->Find("NewManager"), nullptr);
}

TEST_F(SceneLoadTest, UnknownSceneIsRefusedAndTheGameGoesOn) {
  LogCapture logs;
  EXPECT_EQ(engine->LoadSceneAsync("Nowhere"), nullptr);
  EXPECT_FALSE(engine->LoadScene(std::string_view("Nowhere")));
  EXPECT_TRUE(logs.Contains("no scene named 'Nowhere'"));
  Frames(1);
  EXPECT_EQ(engine->ActiveScene()->Name(), "Test");
}

TEST_F(SceneLoadTest, ResourcesAreDormantTemplatesCopiedIntoTheScene) {
  ResourceRegistry::Register("Toast", [](Scene& s) -> SceneObject& {
    SceneObject& root = s.CreateObject("whatever");
    root.AddComponent<Manager>("toast");
    return root;
  });
  SceneObject* tmpl = engine->LoadResource("Toast");
  ASSERT_NE(tmpl, nullptr);
  EXPECT_EQ(engine->LoadResource("Toast"), tmpl) << "built once";
  EXPECT_EQ(tmpl->Name(), "Toast");
  EXPECT_FALSE(tmpl->ActiveInHierarchy());
  EXPECT_TRUE(gHooks.size() == 1) << "the template itself hears nothing";

  SceneObject& copy = scene->Instantiate(*tmpl, nullptr);
  EXPECT_TRUE(copy.ActiveInHierarchy());
  EXPECT_EQ(gHooks.back(), "toast.create");
  EXPECT_EQ(engine->LoadResource("Missing"), nullptr);
}

}  // namespace
