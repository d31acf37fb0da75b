/*
 * Pins down which component hooks run, in what order and in which frame, as objects are created,
 * switched off and on, re-parented and destroyed. Each Probe writes its tag and the hook's name
 * into one journal, so a test can take a step and compare the lines with the expected sequence.
 * The fixture owns the journal; the probes reach it through a global pointer, set after the base
 * fixture is set up. The last tests check delayed destruction and the order and reach of scene
 * searches.
 */
#include <string>
#include <vector>

#include "EngineFixture.h"

using namespace platform;

namespace {

std::vector<std::string>* gJournal = nullptr;

// Records every hook it receives, with its own name, in one shared journal.
class Probe : public Component {
 public:
  explicit Probe(std::string tag = "p") : tag(std::move(tag)) {}
  std::string tag;
  int updates = 0;
  std::function<void(Probe&)> onUpdate;

 protected:
  void Note(const char* hook) {
    if (gJournal) gJournal->push_back(tag + "." + hook);
  }
  void OnCreate() override { Note("create"); }
  void OnEnable() override { Note("enable"); }
  void OnDisable() override { Note("disable"); }
  void OnStart() override { Note("start"); }
  void OnUpdate() override {
    // Counted before the callback, so onUpdate sees 1 in the first update; the note comes before
    // it too, so lines from objects the callback creates follow this one.
    ++updates;
    Note("update");
    if (onUpdate) onUpdate(*this);
  }
  void OnLateUpdate() override { Note("late"); }
  void OnDestroy() override { Note("destroy"); }
};

class LifecycleTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    gJournal = &journal;
  }
  void TearDown() override {
    // The pointer is cleared last, so a hook that fires while the base tears down still finds the
    // journal.
    EngineFixture::TearDown();
    gJournal = nullptr;
  }
  // Hands over the lines and leaves the journal empty, so the next comparison sees just what came
  // after.
  std::vector<std::string> Take() { return std::exchange(journal, {}); }
  std::vector<std::string> journal;
};

using Lines = std::vector<std::string>;

TEST_F(LifecycleTest, HookOrderOverAComponentsLife) {
  SceneObject& obj = scene->CreateObject("A");
  obj.AddComponent<Probe>();
  EXPECT_EQ(Take(), (Lines{"p.create", "p.enable"}));

  Frames(1);
  EXPECT_EQ(Take(), (Lines{"p.start", "p.update", "p.late"}));

  obj.SetActive(false);
  Frames(1);
  obj.SetActive(true);
  // The inactive frame leaves no update or late line, and switching on again brings no second
  // create; the frame after it shows no second start either.
  EXPECT_EQ(Take(), (Lines{"p.disable", "p.enable"}));

  scene->Destroy(obj);
  EXPECT_TRUE(journal.empty()) << "destroy waits for the end of the frame";
  Frames(1);
  EXPECT_EQ(Take(), (Lines{"p.update", "p.late", "p.disable", "p.destroy"}));
}

TEST_F(LifecycleTest, InactiveObjectCreatesOnFirstActivation) {
  SceneObject& obj = scene->CreateObject("A");
  obj.SetActive(false);
  auto& probe = obj.AddComponent<Probe>();
  Frames(2);
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(probe.updates, 0);

  obj.SetActive(true);
  Frames(1);
  EXPECT_EQ(Take(), (Lines{"p.create", "p.enable", "p.start", "p.update", "p.late"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
  SceneObject& obj = scene->CreateObject("A");
  auto& spawner = obj.AddComponent<Probe>("spawner");
  spawner.onUpdate = [this](Probe& self) {
    // Without the check each later update would add one more child.
    if (self.updates == 1) scene->CreateObject("B").AddComponent<Probe>("child");
  };
  Frames(1);
  EXPECT_EQ(Take(), (Lines{"spawner.create", "spawner.enable", "spawner.start", "spawner.update",
                           "child.create", "child.enable", "spawner.late"}));
  Frames(1);
  // Starts come before the frame's updates: the child starts ahead of the spawner's update
  // although it was created later.
  EXPECT_EQ(Take(), (Lines{"child.start", "spawner.update", "child.update", "spawner.late",
                           "child.late"}));
}

TEST_F(LifecycleTest, DisabledComponentSkipsUpdateButKeepsObjectActive) {
  SceneObject& obj = scene->CreateObject("A");
  auto& probe = obj.AddComponent<Probe>();
  Frames(1);
  Take();
  probe.SetEnabled(false);
  Frames(2);
  EXPECT_EQ(Take(), (Lines{"p.disable"}));
  EXPECT_TRUE(obj.ActiveInHierarchy());
  probe.SetEnabled(true);
  EXPECT_EQ(Take(), (Lines{"p.enable"}));
}

TEST_F(LifecycleTest, ActivationFollowsTheHierarchy) {
  SceneObject& parent = scene->CreateObject("Parent");
  SceneObject& child = scene->CreateObject("Child", &parent.GetTransform());
  child.AddComponent<Probe>("c");
  Take();

  parent.SetActive(false);
  EXPECT_TRUE(child.ActiveSelf());
  EXPECT_FALSE(child.ActiveInHierarchy());
  EXPECT_EQ(Take(), (Lines{"c.disable"}));

  // Re-parenting to an active root brings it back to life.
  child.GetTransform().SetParent(nullptr);
  EXPECT_TRUE(child.ActiveInHierarchy());
  EXPECT_EQ(Take(), (Lines{"c.enable"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrame) {
  SceneObject& parent = scene->CreateObject("Parent");
  SceneObject& child = scene->CreateObject("Child", &parent.GetTransform());
  auto& probe = child.AddComponent<Probe>("c");
  Ref<SceneObject> parentRef(parent);
  Ref<Probe> probeRef(probe);

  auto& killer = scene->CreateObject("Killer").AddComponent<Probe>("k");
  bool seenDuringFrame = false;
  killer.onUpdate = [&](Probe&) {
    scene->Destroy(parent);
    // Find skips inactive objects, so a hit here means the child is also still active after the
    // call to Destroy.
    seenDuringFrame = static_cast<bool>(parentRef) && scene->Find("Child") != nullptr;
  };
  Frames(1);
  EXPECT_TRUE(seenDuringFrame) << "the object lives until the end of the frame";
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(probeRef) << "children go with their parent";
  EXPECT_EQ(scene->FindIncludingInactive("Child"), nullptr);
}

TEST_F(LifecycleTest, DestroyAfterDelayCountsScaledSeconds) {
  SceneObject& obj = scene->CreateObject("A");
  Ref<SceneObject> ref(obj);
  clock().SetTimeScale(0.5f);
  scene->Destroy(obj, 1.f);
  Frames(119);  // 119 frames at half speed: 0.99 scaled seconds
  EXPECT_TRUE(ref);
  // Each frame adds 1/120 of a scaled second (1/60 at half speed), so the 120th reaches the delay
  // of 1.
  Frames(1);
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, FindAndCollectOnActiveObjectsInCreationOrder) {
  SceneObject& a = scene->CreateObject("A");
  SceneObject& b = scene->CreateObject("B");
  SceneObject& c = scene->CreateObject("C", &a.GetTransform());
  auto& pb = b.AddComponent<Probe>("b");
  auto& pc = c.AddComponent<Probe>("c");
  auto& pa = a.AddComponent<Probe>("a");
  // The order is that in which the components were added (b, c, a), not that of their objects (A,
  // B, C).
  EXPECT_EQ(scene->FindComponents<Probe>(), (std::vector<Probe*>{&pb, &pc, &pa}));
  EXPECT_EQ(scene->Find("A/C"), &c);

  a.SetActive(false);
  EXPECT_EQ(scene->FindComponents<Probe>(), (std::vector<Probe*>{&pb}));
  // C's own flag is still on; its inactive parent is enough to hide it from Find.
  EXPECT_EQ(scene->Find("C"), nullptr);
  EXPECT_EQ(scene->FindIncludingInactive("C"), &c);
}

}  // namespace
