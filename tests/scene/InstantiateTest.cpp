/*
 * Copies objects with Scene::Instantiate and checks what the copy takes over, where it stands and
 * when its hooks run. One template carries a Holder whose handles point at its child, at an object
 * outside and at a component on the child, so a single copy shows which handles follow the copy
 * and which keep their target. A last test takes a handle by itself: it reads empty once its
 * target is destroyed, even after the slot is used again.
 */
#include "EngineFixture.h"

using namespace platform;

namespace {

class Holder : public Component {
 public:
  int value = 0;
  Ref<SceneObject> inner;      // points into the same template
  Ref<SceneObject> outer;      // points outside it
  Ref<Holder> sibling;         // a component of the template's child
  int created = 0;

 protected:
  void OnCreate() override { ++created; }
};

using InstantiateTest = EngineFixture;

TEST_F(InstantiateTest, CopyTakesFieldValuesAndRemapsInnerHandles) {
  SceneObject& outside = scene->CreateObject("Outside");
  SceneObject& tmpl = scene->CreateObject("Enemy");
  tmpl.SetActive(false);  // templates sit inactive in the scene
  SceneObject& hand = scene->CreateObject("Hand", &tmpl.GetTransform());
  hand.GetTransform().SetLocalPosition({0.5f, 1, 0});
  auto& handHolder = hand.AddComponent<Holder>();
  handHolder.value = 7;
  auto& h = tmpl.AddComponent<Holder>();
  h.value = 42;
  h.inner = hand;
  h.outer = outside;
  h.sibling = handHolder;

  SceneObject& copy = scene->Instantiate(tmpl, {10, 0, 0}, QuatFromEuler({0, 90, 0}));
  auto* ch = copy.GetComponent<Holder>();
  ASSERT_NE(ch, nullptr);
  EXPECT_EQ(ch->value, 42);
  EXPECT_FALSE(copy.ActiveSelf()) << "the copy keeps the template's own flag";
  ASSERT_TRUE(ch->inner);
  EXPECT_EQ(ch->inner.Get(), &copy.GetTransform().Child(0).Object());
  EXPECT_NE(ch->inner.Get(), &hand);
  EXPECT_EQ(ch->outer.Get(), &outside);
  ASSERT_TRUE(ch->sibling);
  EXPECT_EQ(ch->sibling->value, 7);
  EXPECT_EQ(&ch->sibling->Object(), ch->inner.Get());

  // Yaw 90 turns +X into -Z, so the hand's local (0.5, 1, 0) becomes (0, 1, -0.5); with the copy
  // at (10, 0, 0) that gives (10, 1, -0.5).
  glm::vec3 handPos = ch->inner->GetTransform().Position();
  EXPECT_NEAR(handPos.x, 10.f, 1e-4f);
  EXPECT_NEAR(handPos.y, 1.f, 1e-4f);
  EXPECT_NEAR(handPos.z, -0.5f, 1e-4f);

  EXPECT_EQ(ch->created, 0) << "an inactive copy is created when first activated";
  copy.SetActive(true);
  EXPECT_EQ(ch->created, 1);
  // Activating the copy must not reach the template, which was inactive before it got its Holder.
  EXPECT_EQ(h.created, 0);
}

TEST_F(InstantiateTest, CopyUnderParentKeepsLocalPlacement) {
  SceneObject& tmpl = scene->CreateObject("Cell");
  tmpl.GetTransform().SetLocalPosition({1, 2, 3});
  SceneObject& bar = scene->CreateObject("Bar");
  bar.GetTransform().SetPosition({100, 0, 0});
  SceneObject& copy = scene->Instantiate(tmpl, &bar.GetTransform());
  EXPECT_EQ(copy.GetTransform().Parent(), &bar.GetTransform());
  EXPECT_EQ(copy.GetTransform().LocalPosition(), glm::vec3(1, 2, 3));
  EXPECT_TRUE(copy.ActiveInHierarchy());
}

TEST_F(InstantiateTest, DestroyedTargetReadsEmptyAndSlotsAreNotConfused) {
  SceneObject& a = scene->CreateObject("A");
  Ref<SceneObject> ref(a);
  scene->Destroy(a);
  Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_TRUE(ref == nullptr);
  // The freed slot is reused by the next object; the old handle must not see it.
  SceneObject& b = scene->CreateObject("B");
  // Both objects have the same index, so a handle that compared the index alone would now point at
  // B.
  EXPECT_EQ(b.Id().index, ref.Id().index);
  EXPECT_FALSE(ref);
  EXPECT_EQ(Ref<SceneObject>(b).Get(), &b);
}

}  // namespace
