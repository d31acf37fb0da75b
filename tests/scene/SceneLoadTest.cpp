/*
 * Checks how scenes and resource templates registered under a name are built and brought in, and
 * what happens when the name is unknown or a stage fails. Managers log their create and destroy
 * hooks in one global list, which shows when the old scene ends and the new one comes to life. A
 * background load is driven by frames: it builds, waits at 0.9 until allowSceneActivation is true,
 * then changes the active scene.
 */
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
    // Cleared before OldManager is added, so each test starts with exactly one line, old.create;
    // the later counts and lists rely on it.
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
  // Set before the first frame, or the load could change scenes as soon as it is built.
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
  // The copy is active in the scene, so its OnCreate has run by the time Instantiate returns; no
  // frame is needed.
  EXPECT_EQ(gHooks.back(), "toast.create");
  EXPECT_EQ(engine->LoadResource("Missing"), nullptr);
}

// A builder that splits its work: a background load builds a stage a frame and its progress
// climbs with them; a plain load builds them all before it returns; a failing stage ends it all.
TEST_F(SceneLoadTest, BuildStagesRunOneAFrameInTheBackgroundAndAllAtOnceOtherwise) {
  SceneRegistry::Register("Staged", [](Scene& s) {
    s.CreateObject("First");
    s.AddBuildStage([](Scene& t) { t.CreateObject("Second"); });
    s.AddBuildStage([](Scene& t) {
      t.CreateObject("Third").AddComponent<Manager>("staged");
      t.AddBuildStage([](Scene& u) { u.CreateObject("Fourth"); });  // a stage may add one more
    });
  });
  auto load = engine->LoadSceneAsync("Staged");
  load->allowSceneActivation = false;
  // Progress is 0.9 times the steps built over the steps known. The builder and its two stages
  // make three: 1/3 gives 0.3, 2/3 gives 0.6. The third step adds a stage, so 3/4 gives 0.675 and
  // 4/4 gives 0.9, where it holds.
  for (const float progress : {0.3f, 0.6f, 0.675f, 0.9f, 0.9f}) {
    Frames(1);
    EXPECT_FLOAT_EQ(load->progress, progress);
  }
  EXPECT_EQ(gHooks, (std::vector<std::string>{"old.create"}));
  load->allowSceneActivation = true;
  Frames(1);
  ASSERT_TRUE(load->isDone);
  for (const char* name : {"First", "Second", "Third", "Fourth"}) EXPECT_NE(engine->ActiveScene()->Find(name), nullptr);
  EXPECT_EQ(gHooks.back(), "staged.create");

  ASSERT_TRUE(engine->LoadScene(std::string_view("Staged")));
  Frames(1);
  EXPECT_NE(engine->ActiveScene()->Find("Fourth"), nullptr) << "a plain load changes scene at the frame's end";

  SceneRegistry::Register("FailsLate", [](Scene& s) {
    s.AddBuildStage([](Scene& t) { t.FailBuild("no roster"); });
    s.AddBuildStage([](Scene&) { ADD_FAILURE() << "no stage runs after a failure"; });
  });
  LogCapture logs;
  load = engine->LoadSceneAsync("FailsLate");
  // One frame for the builder, one for the failing stage and one in which the next stage would
  // have had its turn.
  Frames(3);
  // A failed load does not become done, so code that waits on isDone has to look at failed too.
  EXPECT_FALSE(load->isDone);
  EXPECT_TRUE(load->failed);
  EXPECT_TRUE(logs.Contains("'FailsLate' was not built: no roster"));
  EXPECT_EQ(engine->ActiveScene()->Name(), "Staged");
}

}  // namespace
