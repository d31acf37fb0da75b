/*
 * Steps a scene frame by frame and checks which component hooks run, in what order, and what
 * searches find after each change. Probe components write their name and hook to a journal held by
 * the fixture and reached through a file-wide pointer, so the hooks of several components land in
 * one sequence. A test changes the scene, advances it with Frames, then takes the journal, which
 * empties it, so the next comparison covers just what happened since. Tests of searches and casts
 * compare component pointers instead.
 */
#include <functional>
#include <string>
#include <vector>

#include "EngineFixture.h"

using namespace platform;

namespace {

// Set by the fixture's SetUp and cleared after its TearDown; the fixture owns the vector. Note
// drops a hook that arrives while this is null.
std::vector<std::string>* gJournal = nullptr;

// Records every hook it receives, with its own name, in one shared journal.
class Probe : public Component {
 public:
  explicit Probe(std::string tag = "p") : tag(std::move(tag)) {}
  std::string tag;
  int updates = 0;
  // Runs after the count and the journal line, so a callback sees updates == 1 on the first
  // update, and whatever it causes is journaled after this probe's own update line.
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
    // The journal stays attached while the base tears down, so hooks run by that teardown still
    // write to a live vector.
    EngineFixture::TearDown();
    gJournal = nullptr;
  }
  // Returns the lines and leaves the journal empty in one step, so two calls in a row never report
  // the same line twice.
  std::vector<std::string> Take() { return std::exchange(journal, {}); }
  std::vector<std::string> journal;
};

using Lines = std::vector<std::string>;

TEST_F(LifecycleTest, HookOrderOverAComponentsLife) {
  SceneObject& obj = scene->CreateObject("A");
  obj.AddComponent<Probe>();
  // On an active object, create and enable must run inside AddComponent; start waits for a frame.
  EXPECT_EQ(Take(), (Lines{"p.create", "p.enable"}));

  Frames(1);
  EXPECT_EQ(Take(), (Lines{"p.start", "p.update", "p.late"}));

  obj.SetActive(false);
  Frames(1);
  obj.SetActive(true);
  // The frame spent inactive adds no line, and waking up adds enable alone, because create and
  // start belong to the first activation.
  EXPECT_EQ(Take(), (Lines{"p.disable", "p.enable"}));

  scene->Destroy(obj);
  EXPECT_TRUE(journal.empty()) << "destroy waits for the end of the frame";
  Frames(1);
  // The doomed object still gets this frame's update and late update before it is disabled and
  // destroyed.
  EXPECT_EQ(Take(), (Lines{"p.update", "p.late", "p.disable", "p.destroy"}));
}

TEST_F(LifecycleTest, InactiveObjectCreatesOnFirstActivation) {
  SceneObject& obj = scene->CreateObject("A");
  obj.SetActive(false);
  auto& probe = obj.AddComponent<Probe>();
  Frames(2);
  // On an inactive object even create is held back, however many frames pass.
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
    // The check on the count limits this to one child; without it the second frame would add
    // another and change the expected lines.
    if (self.updates == 1) scene->CreateObject("B").AddComponent<Probe>("child");
  };
  Frames(1);
  // The child is created and enabled in the middle of the spawner's update, but gets no start,
  // update or late update in this frame.
  EXPECT_EQ(Take(), (Lines{"spawner.create", "spawner.enable", "spawner.start", "spawner.update",
                           "child.create", "child.enable", "spawner.late"}));
  Frames(1);
  // The child's start comes ahead of the spawner's update: starts run as a step of their own
  // before the updates.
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
  // Switching the parent off leaves the child's own flag alone; only its state in the hierarchy
  // changes, and that is what fires disable.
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
  // These can be asked whether their target still exists after the frame, when the plain
  // references may no longer be used.
  Ref<SceneObject> parentRef(parent);
  Ref<Probe> probeRef(probe);

  auto& killer = scene->CreateObject("Killer").AddComponent<Probe>("k");
  bool seenDuringFrame = false;
  killer.onUpdate = [&](Probe&) {
    scene->Destroy(parent);
    // Evaluated right after the destroy request, inside the same update, so it proves that the
    // request alone removes nothing.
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
  // The 120th frame completes the delay: 120 frames at half speed, 60 to the second, make 1.0
  // scaled second.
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
  // The objects were made as A, B, C but their probes were added as b, c, a; the result follows
  // the components, not the objects.
  EXPECT_EQ(scene->FindComponents<Probe>(), (std::vector<Probe*>{&pb, &pc, &pa}));
  EXPECT_EQ(scene->Find("A/C"), &c);

  a.SetActive(false);
  // Switching off A hides its own probe and also the one on C, its child.
  EXPECT_EQ(scene->FindComponents<Probe>(), (std::vector<Probe*>{&pb}));
  EXPECT_EQ(scene->Find("C"), nullptr);
  EXPECT_EQ(scene->FindIncludingInactive("C"), &c);
}

// A kept list visits what FindComponents finds, in its order, through every change in between.
TEST_F(LifecycleTest, KeptComponentsVisitWhatFindComponentsFinds) {
  KeptComponents<Probe> kept;
  // The same kept list serves every step, so it has to notice each change by itself; a list built
  // anew for each call would prove nothing.
  const auto visited = [&] {
    std::vector<Probe*> out;
    kept.Visit(*scene, [&](Probe& p) { out.push_back(&p); });
    return out;
  };
  SceneObject& a = scene->CreateObject("A");
  SceneObject& b = scene->CreateObject("B");
  SceneObject& c = scene->CreateObject("C", &a.GetTransform());
  c.AddComponent<Probe>("c");
  b.AddComponent<Probe>("b");
  SceneObject* hidden = &scene->CreateObject("Hidden");
  hidden->SetActive(false);
  hidden->AddComponent<Probe>("hidden");
  // The steps run in order on one scene and build on each other: the last one hides again the
  // object that an earlier step showed.
  const std::vector<std::pair<const char*, std::function<void()>>> steps = {
      {"as made", [] {}},
      {"a parent switched off", [&] { a.SetActive(false); }},
      {"switched on again", [&] { a.SetActive(true); }},
      {"one added to an old object", [&] { a.AddComponent<Probe>("a"); }},
      {"one waiting on an inactive object shown", [&] { hidden->SetActive(true); }},
      {"one destroyed", [&] {
         scene->Destroy(b);
         // Destroy takes effect at the end of a frame, so the comparison needs one to pass first.
         Frames(1);
       }},
      {"an object with one moved under an inactive one", [&] {
         hidden->SetActive(false);
         c.GetTransform().SetParent(&hidden->GetTransform());
       }},
  };
  for (const auto& [what, change] : steps) {
    change();
    EXPECT_EQ(visited(), scene->FindComponents<Probe>()) << what;
  }
}

// The start step looks only at components not started yet; they must still start in creation
// order, whether they waited long on an inactive object or came from a template copied while
// the template's own components (never started) were waiting too.
TEST_F(LifecycleTest, ComponentsStartInCreationOrderAfterWaitingOrBeingCopied) {
  SceneObject& templ = scene->CreateObject("Template");
  templ.SetActive(false);
  templ.AddComponent<Probe>("t");
  SceneObject& late = scene->CreateObject("Late");
  late.SetActive(false);
  late.AddComponent<Probe>("late");
  scene->CreateObject("Early").AddComponent<Probe>("early");
  // Lets the early probe start and leaves the template's and the late one waiting, so the list of
  // waiting components is already in use when the copies arrive.
  Frames(2);
  Take();

  for (int i = 0; i < 3; ++i) {  // more copies than the waiting list had room for
    SceneObject& copy = scene->Instantiate(templ, nullptr);
    copy.SetActive(true);
    // Set after activation but before the frame, so the start line carries the new tag.
    copy.GetComponent<Probe>()->tag = "copy" + std::to_string(i);
  }
  late.SetActive(true);
  Frames(1);
  const Lines lines = Take();
  Lines starts;
  for (const std::string& line : lines)
    if (line.ends_with(".start")) starts.push_back(line);
  // The late probe was switched on after the copies but created before them, so it starts first.
  EXPECT_EQ(starts, (Lines{"late.start", "copy0.start", "copy1.start", "copy2.start"}));

  // The template itself still waits, and starts when it is switched on.
  templ.SetActive(true);
  Take();
  Frames(1);
  EXPECT_EQ(Take().front(), "t.start");
}

// Components are found by class through a cache of what dynamic_cast said; a class derived
// from the one asked for, and one also deriving from a second base, must still be found.
class ProbeChild : public Probe {
 public:
  ProbeChild() : Probe("child") {}
};
// Not a component itself, so it can be reached from one only by a cast across to the second base.
struct Marker {
  virtual ~Marker() = default;
  int mark = 7;
};
class MarkedProbe : public Probe, public Marker {};

TEST_F(LifecycleTest, ComponentsAreFoundByTheirBaseClassesToo) {
  SceneObject& a = scene->CreateObject("A");
  auto& child = a.AddComponent<ProbeChild>();
  auto& marked = a.AddComponent<MarkedProbe>();
  for (int pass = 0; pass < 2; ++pass) {  // the first asks dynamic_cast, the second the cache
    // Both components are probes; the single lookup must give the one added first.
    EXPECT_EQ(a.GetComponent<Probe>(), &child);
    EXPECT_EQ(a.GetComponent<MarkedProbe>(), &marked);
    EXPECT_EQ(a.GetComponents<Probe>(), (std::vector<Probe*>{&child, &marked}));
    // The second base may sit at another address inside the object, so the cast has to adjust the
    // pointer; static_cast supplies the right address to compare with.
    EXPECT_EQ(ComponentCast::To<Marker>(&marked), static_cast<Marker*>(&marked));
    EXPECT_EQ(ComponentCast::To<Marker>(&child), nullptr);
    EXPECT_EQ(ComponentCast::To<Marker>(&marked)->mark, 7);
  }
  SceneObject& copy = scene->Instantiate(a, nullptr);
  EXPECT_NE(copy.GetComponent<MarkedProbe>(), nullptr) << "a copy keeps its class's number";
  EXPECT_EQ(copy.GetComponent<ProbeChild>(), copy.GetComponent<Probe>());
}

}  // namespace
