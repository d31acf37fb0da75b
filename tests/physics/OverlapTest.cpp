/*
 * Checks which colliders a sphere query reports, when they enter and leave its reach, and in what
 * order they are listed. The tests build shapes through the fixture and compare the names returned
 * by its Overlap helper as a whole list, so a missing, repeated or misplaced entry fails as well
 * as a wrong one. Distances sit just inside or outside a surface, so a small geometric error flips
 * the result. Frames are stepped only where a change is deferred to the end of a frame or where a
 * component has to query from its own update.
 */
#include <cmath>
#include <functional>

#include "PhysicsFixture.h"
#include "platform/core/Assert.h"

using namespace platform;

namespace {

using Names = std::vector<std::string>;
using PhysicsOverlap = PhysicsFixture;

// A target box on layer 8 whose near face is 0.1 inside a query sphere of radius 1.6 at the
// origin; each case changes one thing about it (and may let a frame pass) before the query.
struct FilterCase {
  const char* name;
  // Runs after the target has been created, so each case changes a collider that already exists
  // rather than one being set up.
  std::function<void(SceneObject& target, BoxCollider& box, Scene& scene)> change;
  // Steps one frame between the change and the query. The two destruction cases need it, because a
  // destroyed object can still be found until its frame ends.
  bool frameAfter;
  LayerMask mask;
  QueryTriggers triggers;
  bool found;
};

TEST_F(PhysicsOverlap, FiltersByLayerTriggerAndLifeCycle) {
  using enum QueryTriggers;
  const auto none = [](SceneObject&, BoxCollider&, Scene&) {};
  const auto trigger = [](SceneObject&, BoxCollider& b, Scene&) { b.isTrigger = true; };
  const FilterCase cases[] = {
      {"on-layer", none, false, LayerMask::Of({8}), Collide, true},
      {"mask of several layers", none, false, LayerMask::Of({3, 8, 30}), Collide, true},
      {"off-layer", none, false, LayerMask::Of({9}), Collide, false},
      {"empty mask", none, false, LayerMask::None(), Collide, false},
      {"layer changed after joining", [](SceneObject& o, BoxCollider&, Scene&) { o.SetLayer(9); },
       false, LayerMask::Of({9}), Collide, true},
      {"trigger, triggers collide", trigger, false, LayerMask::All(), Collide, true},
      {"trigger, triggers ignored", trigger, false, LayerMask::All(), Ignore, false},
      {"solid, triggers ignored", none, false, LayerMask::All(), Ignore, true},
      {"collider disabled", [](SceneObject&, BoxCollider& b, Scene&) { b.SetEnabled(false); },
       false, LayerMask::All(), Collide, false},
      {"collider disabled then enabled",
       [](SceneObject&, BoxCollider& b, Scene&) {
         b.SetEnabled(false);
         b.SetEnabled(true);
       },
       false, LayerMask::All(), Collide, true},
      {"object inactive", [](SceneObject& o, BoxCollider&, Scene&) { o.SetActive(false); }, false,
       LayerMask::All(), Collide, false},
      {"parent inactive",
       [](SceneObject& o, BoxCollider&, Scene& scene) {
         // The target itself stays active and only its parent is switched off, so the query has to
         // respect activity inherited from above.
         SceneObject& parent = scene.CreateObject("Parent");
         o.GetTransform().SetParent(&parent.GetTransform());
         parent.SetActive(false);
       },
       false, LayerMask::All(), Collide, false},
      {"object destroyed, end of frame passed",
       [](SceneObject& o, BoxCollider&, Scene& scene) { scene.Destroy(o); }, true,
       LayerMask::All(), Collide, false},
      {"collider destroyed, end of frame passed",
       [](SceneObject&, BoxCollider& b, Scene& scene) { scene.Destroy(b); }, true,
       LayerMask::All(), Collide, false},
  };
  for (const FilterCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Box and Overlap both work through the fixture's scene pointer. Pointing it at a fresh scene
    // keeps targets of earlier cases out of this one's result.
    scene = &engine->LoadScene("Filter", [](Scene&) {});
    BoxCollider& box = Box("Target", {2.f, 0.f, 0.f}, glm::vec3(1.f), 8);
    c.change(box.Object(), box, *scene);
    if (c.frameAfter) Frames(1);
    const Names expected = c.found ? Names{"Target"} : Names{};
    EXPECT_EQ(Overlap({0.f, 0.f, 0.f}, 1.6f, c.mask, c.triggers), expected);
  }
}

// Layer n is bit n: 1 << 8 is 0x100 and 1 << 9 is 0x200, together 0x300.
static_assert(LayerMask::Of({8, 9}).bits == 0x300u, "masks can be constants");
static_assert(LayerMask::Of({31}).Contains(31) && !LayerMask::All().Contains(32));

TEST_F(PhysicsOverlap, LayerOutsideTheRangeIsAProgrammerError) {
  std::string failure;
  // The hook writes to a local string by reference, so it must be taken out again before this test
  // returns.
  const Assert::Hook previous = Assert::SetHook(
      [&](std::string_view message, const char*, int) { failure = std::string(message); });
  // The two bad layers, 32 and -1, are dropped while the valid 4 is kept, so the result still
  // equals a mask of layer 4 alone.
  const LayerMask mask = LayerMask::Of({4, 32, -1});
  Assert::SetHook(previous);
  EXPECT_NE(failure.find("0-31"), std::string::npos);
  EXPECT_EQ(mask, LayerMask::Of({4}));
}

TEST_F(PhysicsOverlap, DestroyedObjectIsFoundUntilTheEndOfItsFrame) {
  BoxCollider& box = Box("Target", {2.f, 0.f, 0.f}, glm::vec3(1.f));
  scene->Destroy(box.Object());
  EXPECT_EQ(Overlap({}, 1.6f), Names{"Target"}) << "destruction is deferred like everything else";
  Frames(1);
  EXPECT_EQ(Overlap({}, 1.6f), Names{});
  // An empty query could also come from filtering; the count shows that the collider has really
  // left the world.
  EXPECT_EQ(World().ColliderCount(), 0u);
}

// Each kind has its surface 1.5 from the origin along +X; radii just under and over that.
TEST_F(PhysicsOverlap, SurfaceOfEachShapeIsTheBoundary) {
  Box("Box", {2.f, 0.f, 0.f}, glm::vec3(1.f));
  Sphere("Sphere", {0.f, 0.f, 2.f}, 0.5f);
  // Placed 5 up so that the queries at the origin, which reach 1.51 at most, cannot touch it and
  // list only the box and the sphere.
  auto& capsule = Object("Capsule", {-2.f, 5.f, 0.f}).AddComponent<CapsuleCollider>();
  capsule.radius = 0.5f;
  capsule.height = 3.f;  // side at x = -1.5, ends at y = 3.5 and 6.5

  EXPECT_EQ(Overlap({}, 1.49f), Names{});
  EXPECT_EQ(Overlap({}, 1.51f), (Names{"Box", "Sphere"}));
  EXPECT_EQ(Overlap({0.f, 5.f, 0.f}, 1.49f), Names{});
  EXPECT_EQ(Overlap({0.f, 5.f, 0.f}, 1.51f), Names{"Capsule"});
  EXPECT_EQ(Overlap({-2.f, 2.f, 0.f}, 1.49f), Names{}) << "below the lower cap";
  EXPECT_EQ(Overlap({-2.f, 2.f, 0.f}, 1.51f), Names{"Capsule"});
  EXPECT_EQ(Overlap({}, 0.f), Names{}) << "a radius of 0 finds nothing";
}

TEST_F(PhysicsOverlap, QueryCentredInsideOrAroundAShapeFindsIt) {
  // The faces are 5 from the centre, so the query at (1, 1, 1) is 4 from the nearest one. With a
  // radius of 0.2 it touches no surface and is found only because the inside counts as solid.
  Box("Big", {0.f, 0.f, 0.f}, glm::vec3(10.f));
  Sphere("Small", {30.f, 0.f, 0.f}, 0.1f);
  auto& capsule = Object("Capsule", {0.f, 0.f, 30.f}).AddComponent<CapsuleCollider>();
  capsule.height = 4.f;

  EXPECT_EQ(Overlap({1.f, 1.f, 1.f}, 0.2f), Names{"Big"}) << "query deep inside a box";
  EXPECT_EQ(Overlap({30.f, 0.f, 0.f}, 5.f), Names{"Small"}) << "query swallowing a sphere";
  EXPECT_EQ(Overlap({0.f, 0.5f, 30.f}, 0.1f), Names{"Capsule"}) << "query on the capsule's axis";
}

TEST_F(PhysicsOverlap, ListsCollidersOnceInTheOrderTheyFirstJoined) {
  // Created far to near, so an order by distance would be the reverse.
  Sphere("A", {0.f, 0.f, 4.f}, 0.5f);
  BoxCollider& b = Box("B", {0.f, 0.f, 3.f}, glm::vec3(1.f));
  Sphere("C", {0.f, 0.f, 2.f}, 0.5f);
  EXPECT_EQ(Overlap({}, 4.f), (Names{"A", "B", "C"}));

  // The collider leaves and rejoins by two routes, first its own enabled flag and then its
  // object's active flag. Neither may move B behind C.
  b.SetEnabled(false);
  EXPECT_EQ(Overlap({}, 4.f), (Names{"A", "C"}));
  b.SetEnabled(true);
  b.Object().SetActive(false);
  b.Object().SetActive(true);
  EXPECT_EQ(Overlap({}, 4.f), (Names{"A", "B", "C"})) << "rejoining keeps the first place";

  // A plate the sphere cuts across its whole width is one collider, listed once; a second
  // collider on the same object is listed in its own right.
  BoxCollider& plate = Box("Plate", {0.f, -0.5f, 0.f}, {8.f, 0.2f, 8.f});
  // The plate turns about its own centre, 0.5 below the origin, so it stays well within the
  // query's radius of 4 at any angle.
  plate.Object().GetTransform().SetEulerAngles({10.f, 30.f, 5.f});
  EXPECT_EQ(Overlap({}, 4.f), (Names{"A", "B", "C", "Plate"}));
  plate.Object().AddComponent<SphereCollider>().radius = 0.2f;
  EXPECT_EQ(Overlap({}, 4.f), (Names{"A", "B", "C", "Plate", "Plate"}));
}

// Game code moves an object in its update and queries at once, before any frame step ran.
class MoveThenLook : public Component {
 public:
  Ref<SceneObject> target;
  // Both lists are appended to and never cleared, so a second frame would add the names again; the
  // test therefore runs exactly one.
  std::vector<std::string> seenAtNewPlace;
  std::vector<std::string> seenAtOldPlace;

 protected:
  void OnUpdate() override {
    // The move and both queries share one call. A query using positions stored at the last frame
    // step would miss the object here and still find it at the origin.
    target->GetTransform().SetPosition({10.f, 0.f, 0.f});
    for (Collider* c : Physics::OverlapSphere(GetScene(), {10.f, 0.f, 0.f}, 1.f))
      seenAtNewPlace.push_back(c->Object().Name());
    for (Collider* c : Physics::OverlapSphere(GetScene(), {0.f, 0.f, 0.f}, 1.f))
      seenAtOldPlace.push_back(c->Object().Name());
  }
};

TEST_F(PhysicsOverlap, SeesAnObjectMovedEarlierInTheSameFrame) {
  SphereCollider& sphere = Sphere("Mover", {0.f, 0.f, 0.f}, 0.5f);
  // Querying before the move gives the world a chance to store the old position, which would then
  // show up as a stale result below.
  EXPECT_EQ(Overlap({}, 1.f), Names{"Mover"});
  auto& looker = scene->CreateObject("Looker").AddComponent<MoveThenLook>();
  looker.target = sphere.Object();
  Frames(1);
  EXPECT_EQ(looker.seenAtNewPlace, Names{"Mover"});
  EXPECT_EQ(looker.seenAtOldPlace, Names{});
}

TEST_F(PhysicsOverlap, SettingsChangedAfterJoiningApplyToTheNextQuery) {
  SphereCollider& sphere = Sphere("S", {3.f, 0.f, 0.f}, 0.5f);
  EXPECT_EQ(Overlap({}, 1.f), Names{});
  // The sphere's near side moves from 2.5 to 3 - 2.1 = 0.9 from the origin, inside the query's
  // radius of 1.
  sphere.radius = 2.1f;
  EXPECT_EQ(Overlap({}, 1.f), Names{"S"});
  // The radius goes back first, so only the new centre can explain the next hit: 3 - 2 = 1 along
  // X, less 0.5, leaves the surface 0.5 away.
  sphere.radius = 0.5f;
  sphere.center = {-2.f, 0.f, 0.f};
  EXPECT_EQ(Overlap({}, 1.f), Names{"S"});
}

TEST_F(PhysicsOverlap, BadSizesAndPlacesAreLoggedNotFatal) {
  LogCapture log;
  // The height is 0. The query sits 0.2 above the plane and reaches 0.25, so it just crosses the
  // sliver that replaces it.
  BoxCollider& box = Box("Flat", {0.f, 0.f, 0.f}, {1.f, 0.f, 1.f});
  EXPECT_EQ(Overlap({0.f, 0.2f, 0.f}, 0.25f), Names{"Flat"}) << "a zero side is raised to a sliver";
  EXPECT_TRUE(log.Contains("not positive"));
  // A position that is not finite is logged and not taken over, so the collider is still found at
  // its last good place.
  box.Object().GetTransform().SetPosition({std::nanf(""), 0.f, 0.f});
  EXPECT_EQ(Overlap({0.f, 0.2f, 0.f}, 0.25f), Names{"Flat"}) << "it stays where it was";
  EXPECT_TRUE(log.Contains("not finite"));
  // Comparisons with NaN are false, so a distance test written as "skip if farther than the
  // radius" would let every collider through; the result must be empty.
  EXPECT_EQ(Overlap({std::nanf(""), 0.f, 0.f}, 1.f), Names{});
}

}  // namespace
