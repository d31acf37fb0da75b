/*
 * Feeds key, axis and pointer changes into Input and checks what can be read back, and in which
 * frame. Key and pointer changes wait in a queue until a frame boundary applies them, so most
 * tests make a change, run a frame and then read. A component that records what its updates see
 * covers changes made in the middle of a frame. Input is reached through static calls, so one test
 * also checks that a new engine starts with a clean state.
 */
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/input/Input.h"

using namespace platform;

namespace {

using InputTest = EngineFixture;

// The three answers about one key, compared as a whole so that an unexpected extra edge fails as
// well as a missing one.
struct Edges {
  bool held, down, up;
  bool operator==(const Edges&) const = default;
};
Edges Read(Key key) { return {Input::GetKey(key), Input::GetKeyDown(key), Input::GetKeyUp(key)}; }

TEST_F(InputTest, EdgesLastExactlyOneFrame) {
  Input::SetKeyState(Key::Space, true);
  EXPECT_EQ(Read(Key::Space), (Edges{false, false, false})) << "applied at the frame boundary";
  Frames(1);
  EXPECT_EQ(Read(Key::Space), (Edges{true, true, false}));
  Frames(1);
  EXPECT_EQ(Read(Key::Space), (Edges{true, false, false}));
  Input::SetKeyState(Key::Space, true);  // already held: no second edge
  Frames(1);
  EXPECT_EQ(Read(Key::Space), (Edges{true, false, false}));
  Input::SetKeyState(Key::Space, false);
  Frames(1);
  EXPECT_EQ(Read(Key::Space), (Edges{false, false, true}));
  Frames(1);
  EXPECT_EQ(Read(Key::Space), (Edges{false, false, false}));
}

// Both changes reach the same frame boundary. The key ends up not held, yet both edges are
// reported, so a tap shorter than a frame is not lost.
TEST_F(InputTest, TapBetweenTwoFramesGivesBothEdges) {
  Input::SetKeyState(Key::J, true);
  Input::SetKeyState(Key::J, false);
  Frames(1);
  EXPECT_EQ(Read(Key::J), (Edges{false, true, true}));
  Frames(1);
  EXPECT_EQ(Read(Key::J), (Edges{false, false, false}));
}

// What the frame's components see depends on where in the frame a change was made.
class KeyWatcher : public Component {
 public:
  std::vector<Edges> seen;
  bool pressDuringUpdate = false;

 protected:
  void OnUpdate() override {
    // Reads before it presses, so the entry for the pressing frame shows the state as that update
    // began.
    seen.push_back(Read(Key::K));
    if (pressDuringUpdate) Input::SetKeyState(Key::K, true);
    pressDuringUpdate = false;
  }
};

TEST_F(InputTest, ChangeMadeDuringAnUpdateIsSeenNextFrame) {
  auto& watcher = scene->CreateObject("W").AddComponent<KeyWatcher>();
  Frames(1);
  watcher.pressDuringUpdate = true;
  // The press is made in the second frame overall, so seen[1] is the pressing frame and the down
  // edge belongs in seen[2].
  Frames(3);
  ASSERT_EQ(watcher.seen.size(), 4u);
  EXPECT_EQ(watcher.seen[1], (Edges{false, false, false})) << "the frame that pressed";
  EXPECT_EQ(watcher.seen[2], (Edges{true, true, false}));
  EXPECT_EQ(watcher.seen[3], (Edges{true, false, false}));
}

TEST_F(InputTest, ChangeMadeInAPlatformEventsHookIsSeenThatFrame) {
  Input::Attach(*engine);
  // The press comes in the PlatformEvents step of frame 3, ahead of that frame's updates. The
  // third entry, seen[2], must already hold the down edge, without the one-frame delay of a press
  // made inside an update.
  std::uint64_t pressFrame = 3;
  engine->AddFrameHook(FrameStep::PlatformEvents, [&] {
    if (clock().FrameCount() == pressFrame) Input::SetKeyState(Key::K, true);
  });
  auto& watcher = scene->CreateObject("W").AddComponent<KeyWatcher>();
  Frames(4);
  ASSERT_EQ(watcher.seen.size(), 4u);
  EXPECT_EQ(watcher.seen[1], (Edges{false, false, false}));
  EXPECT_EQ(watcher.seen[2], (Edges{true, true, false}));
  EXPECT_EQ(watcher.seen[3], (Edges{true, false, false}));
}

TEST_F(InputTest, ANewEngineStartsWithNothingHeld) {
  Input::SetKeyState(Key::W, true);
  Input::SetAxisOverride("Horizontal", 0.5f);
  Frames(1);
  ASSERT_TRUE(Input::GetKey(Key::W));
  // The old engine is destroyed before the new one is made. Assigning straight over it would
  // construct the new one while the old was still alive.
  engine.reset();
  engine = std::make_unique<Engine>(Engine::Def{});
  // The old scene went with its engine, so the fixture's pointer has to be set again.
  scene = &engine->LoadScene("Again", [](Scene&) {});
  EXPECT_FALSE(Input::GetKey(Key::W));
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.f);
  Frames(1);
  EXPECT_FALSE(Input::GetKeyUp(Key::W)) << "no stale edge from the old engine";
}

TEST_F(InputTest, KeyboardAxesAreRawAndOverridesWin) {
  struct Case {
    std::vector<Key> held;
    float horizontal, vertical;
  };
  // Opposite keys cancel and two keys for the same direction count once: A with D gives 0, and A
  // with Left gives -1, not -2.
  const std::vector<Case> cases = {
      {{}, 0, 0},
      {{Key::D}, 1, 0},
      {{Key::Left}, -1, 0},
      {{Key::A, Key::D}, 0, 0},
      {{Key::A, Key::Left}, -1, 0},
      {{Key::W, Key::Right}, 1, 1},
      {{Key::S}, 0, -1},
      {{Key::Up, Key::Down}, 0, 0},
  };
  for (const Case& c : cases) {
    // The releases and the new presses are applied at the same boundary, so keys from the previous
    // case do not leak into this one.
    Input::ReleaseAll();
    for (Key k : c.held) Input::SetKeyState(k, true);
    Frames(1);
    std::string label;
    for (Key k : c.held) label += std::string(Input::KeyName(k)) + " ";
    EXPECT_EQ(Input::GetAxis("Horizontal"), c.horizontal) << label;
    EXPECT_EQ(Input::GetAxis("Vertical"), c.vertical) << label;
  }
  Input::ReleaseAll();
  Input::SetKeyState(Key::D, true);
  EXPECT_TRUE(Input::SetAxisOverride("Horizontal", -0.25f));
  EXPECT_TRUE(Input::SetAxisOverride("Vertical", 7.f));
  Frames(1);
  EXPECT_EQ(Input::GetAxis("Horizontal"), -0.25f);
  EXPECT_EQ(Input::GetAxis("Vertical"), 1.f) << "overrides are clamped";
  // No frame runs before the next read: clearing an override works at once, and D is still held
  // underneath.
  Input::ClearAxisOverride("Horizontal");
  EXPECT_EQ(Input::GetAxis("Horizontal"), 1.f) << "back to the keyboard";
}

TEST_F(InputTest, UnknownAxisReadsZeroAndIsLoggedOnce) {
  LogCapture log;
  EXPECT_EQ(Input::GetAxis("Mouse X"), 0.f);
  EXPECT_EQ(Input::GetAxis("Mouse X"), 0.f);
  // Two reads give one line, so code that asks for an unknown axis in each frame does not flood
  // the log.
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(log.Contains("Mouse X"));
  EXPECT_FALSE(Input::SetAxisOverride("Jump", 1.f));
}

TEST_F(InputTest, PointerSamplesFollowTheFrameBoundary) {
  Input::SetPointer(Input::kMousePointer, {10, 20}, true);
  Input::SetPointer(3, {30, 40}, true);
  Input::SetPointer(Input::kMousePointer, {15, 20}, true);
  EXPECT_TRUE(Input::FramePointerSamples().empty()) << "applied at the frame boundary";
  Frames(1);
  // The frame's samples keep all three changes in order, the mouse twice. Pointers() keeps one
  // entry per id with its latest position, so the mouse is at (15, 20).
  EXPECT_EQ(Input::FramePointerSamples(),
            (std::vector<PointerSample>{{0, {10, 20}, true}, {3, {30, 40}, true}, {0, {15, 20}, true}}));
  EXPECT_EQ(Input::Pointers(), (std::vector<PointerSample>{{0, {15, 20}, true}, {3, {30, 40}, true}}));
  Frames(1);
  EXPECT_TRUE(Input::FramePointerSamples().empty());
  EXPECT_EQ(Input::Pointers().size(), 2u) << "pointers stay known between samples";

  Input::SetKeyState(Key::Space, true);
  // Releasing also undoes the key press queued just before it. The pointers are lifted but keep
  // their ids and positions.
  Input::ReleaseAll();
  Frames(1);
  EXPECT_EQ(Input::Pointers(), (std::vector<PointerSample>{{0, {15, 20}, false}, {3, {30, 40}, false}}));
  EXPECT_FALSE(Input::GetKey(Key::Space));
}

TEST_F(InputTest, KeyNamesRoundTrip) {
  // The round trip also proves the names unique: if two keys shared one, the lookup would return
  // the wrong key for one of them.
  for (int i = 1; i < kKeyCount; ++i) {
    const Key key = static_cast<Key>(i);
    Key back = Key::None;
    ASSERT_TRUE(Input::KeyFromName(Input::KeyName(key), back)) << i;
    EXPECT_EQ(back, key);
  }
  // Pins the actual spellings, which the round trip alone would not notice changing.
  const std::vector<std::pair<std::string, Key>> named = {
      {"a", Key::A}, {"z", Key::Z}, {"0", Key::Digit0}, {"9", Key::Digit9},
      {"space", Key::Space}, {"enter", Key::Enter}, {"escape", Key::Escape},
      {"tab", Key::Tab}, {"left", Key::Left}, {"down", Key::Down}, {"f11", Key::F11}};
  for (const auto& [name, key] : named) {
    Key found = Key::None;
    EXPECT_TRUE(Input::KeyFromName(name, found)) << name;
    EXPECT_EQ(found, key) << name;
  }
  // Starts as a real key, so a failed lookup that wrote to its output would show. Names are
  // matched by exact case: "Space" and "A" are refused while "space" and "a" work.
  Key untouched = Key::Q;
  for (const char* bad : {"", "none", "Space", "A", "f13", "spacebar"})
    EXPECT_FALSE(Input::KeyFromName(bad, untouched)) << bad;
  EXPECT_EQ(untouched, Key::Q);
}

}  // namespace
