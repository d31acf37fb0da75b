/*
 * Checks three core pieces on their own: the seeded random generator, the event listener list and
 * the log with its replaceable sink. The random and log calls go through shared static state, so
 * the random tests that need a fixed sequence seed first, and the sink swapped in by a log test is
 * put back before it ends. Events are local objects, and their order is read from the strings the
 * listeners push.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

using namespace platform;

namespace {

TEST(RandomTest, SameSeedSameSequenceAndRangesHoldTheirBounds) {
  Random::Seed(1234);
  std::vector<int> first;
  for (int i = 0; i < 100; ++i) first.push_back(Random::Range(0, 1000));
  Random::Seed(1234);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(Random::Range(0, 1000), first[i]);

  // The upper bound is never drawn; every value below it is.
  std::set<int> seen;
  // With 2000 draws over two values, missing either one is practically impossible, so the set's
  // size shows that both 3 and 4 come up.
  for (int i = 0; i < 2000; ++i) {
    const int v = Random::Range(3, 5);
    EXPECT_TRUE(v == 3 || v == 4) << v;
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_EQ(Random::Range(7, 7), 7) << "an empty range gives its lower bound";
  EXPECT_EQ(Random::Range(-3, -2), -3);
}

TEST(RandomTest, PointsInsideTheUnitBallFillIt) {
  Random::Seed(9);
  float maxLen = 0.f;
  glm::vec3 mean(0.f);
  for (int i = 0; i < 5000; ++i) {
    const glm::vec3 p = Random::InsideUnitSphere();
    const float len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    ASSERT_LE(len, 1.f + 1e-6f);
    maxLen = std::max(maxLen, len);
    mean += p / 5000.f;
  }
  EXPECT_GT(maxLen, 0.95f);
  // Points spread evenly average out near the centre: over 5000 of them each axis strays by
  // roughly 0.006, far under the bound.
  EXPECT_LT(std::abs(mean.x) + std::abs(mean.y) + std::abs(mean.z), 0.1f);
}

TEST(EventTest, ListenersRunInOrderOnTheCallersStack) {
  Event<int> e;
  std::vector<std::string> calls;
  e.AddListener([&](int v) { calls.push_back("a" + std::to_string(v)); });
  const ListenerId b = e.AddListener([&](int v) { calls.push_back("b" + std::to_string(v)); });
  e.AddListener([&](int v) { calls.push_back("c" + std::to_string(v)); });
  e.Invoke(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "c1"}));

  EXPECT_TRUE(e.RemoveListener(b));
  EXPECT_FALSE(e.RemoveListener(b));
  calls.clear();
  e.Invoke(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"a2", "c2"}));
}

TEST(EventTest, ChangesDuringInvokeApplyFromTheNextInvoke) {
  Event<> e;
  std::vector<std::string> calls;
  // Declared ahead of the first listener, which captures it by reference; the real id is assigned
  // below, before the first invoke reads it.
  ListenerId second = 0;
  e.AddListener([&] {
    calls.push_back("first");
    e.RemoveListener(second);
    e.AddListener([&] { calls.push_back("late"); });
  });
  second = e.AddListener([&] { calls.push_back("second"); });
  e.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"first"})) << "a listener removed mid-invoke is not called";
  calls.clear();
  // The first listener runs again here: its removal finds nothing, and the second "late" it adds
  // has to wait for a third invoke.
  e.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "late"}));
}

TEST(LogTest, CaptureTakesLinesAndRestoresThePreviousSink) {
  std::vector<std::string> outer;
  Log::Sink previous = Log::SetSink([&](std::string_view l) { outer.emplace_back(l); });
  {
    LogCapture capture;
    Log::Write("ATTACK");
    EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"ATTACK"}));
    EXPECT_TRUE(capture.Contains("TTA"));
  }
  Log::Write("DEAD");
  EXPECT_EQ(outer, (std::vector<std::string>{"DEAD"}));
  // The sink's lambda refers to the local vector, so it must be gone before the test returns.
  Log::SetSink(std::move(previous));
}

// A line that echoes a name keeps to one line: control characters are escaped, UTF-8 is kept.
TEST(LogTest, ControlCharactersAreEscapedSoALineStaysOne) {
  EXPECT_EQ(Log::OneLine("a\nb\tc\rd\x1b[0m\x7f\x01 é"), "a\\nb\\tc\\rd\\x1b[0m\\x7f\\x01 é");
  EXPECT_EQ(Log::OneLine("plain 'Enemy 3'"), "plain 'Enemy 3'");
  LogCapture capture;
  // Here the escaping is not asked for: Write does it before the sink receives the line.
  Log::Write("no object 'Play\nButton'");
  EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"no object 'Play\\nButton'"}));
}

}  // namespace
