/*
 * Checks calls scheduled by name: single and repeating ones, their cancellation, and their end
 * with the component. Caller registers its methods under names and notes the frame of each Ping,
 * so the tests advance a set number of frames and compare frame numbers.
 */
#include <string>
#include <vector>

#include "EngineFixture.h"

using namespace platform;

namespace {

class Caller : public Component {
 public:
  Caller() {
    RegisterCall("Ping", &Caller::Ping);
    RegisterCall("Pong", &Caller::Pong);
  }
  std::vector<std::uint64_t> pings;
  int pongs = 0;
  void Ping() { pings.push_back(Time::frameCount()); }
  void Pong() {
    ++pongs;
    // Runs while calls are being delivered, so a Ping due in the same frame must still be stopped.
    CancelInvoke("Ping");
  }
};

class DelayedCallsTest : public EngineFixture {
 protected:
  Caller& Make() { return scene->CreateObject("C").AddComponent<Caller>(); }
};

TEST_F(DelayedCallsTest, TwoPendingCallsOfOneNameAreIndependentAndCancelRemovesBoth) {
  Caller& c = Make();
  c.Invoke("Ping", 0.5f);
  c.Invoke("Ping", 1.0f);
  Frames(30);
  EXPECT_EQ(c.pings, (std::vector<std::uint64_t>{30}));
  EXPECT_TRUE(c.IsInvoking("Ping"));

  c.Invoke("Ping", 2.f);
  c.CancelInvoke("Ping");
  EXPECT_FALSE(c.IsInvoking("Ping"));
  // Long enough to pass both the 1 s and the 2 s call, had either survived.
  Frames(200);
  EXPECT_EQ(c.pings.size(), 1u);
}

TEST_F(DelayedCallsTest, RepeatingCallFiresAtItsRateInScaledTime) {
  Caller& c = Make();
  c.InvokeRepeating("Ping", 0.f, 0.2f);
  Frames(37);
  // A zero delay fires in the first frame. Later calls keep to multiples of 0.2 s from the start,
  // 12 frames apart, not 12 frames after frame 1.
  EXPECT_EQ(c.pings, (std::vector<std::uint64_t>{1, 12, 24, 36}));

  clock().SetTimeScale(0.5f);
  c.pings.clear();
  Frames(48);
  // At frame 37 the next call is 11 full-speed frames away, which takes 22 at half speed: 59, then
  // 24 more to 83.
  EXPECT_EQ(c.pings, (std::vector<std::uint64_t>{59, 83})) << "twice as many frames at half speed";
}

TEST_F(DelayedCallsTest, CallCanCancelAnotherDueInTheSameFrame) {
  Caller& c = Make();
  c.Invoke("Pong", 0.1f);
  c.Invoke("Ping", 0.1f);  // due at the same time, scheduled later: Pong runs first
  Frames(10);
  EXPECT_EQ(c.pongs, 1);
  EXPECT_TRUE(c.pings.empty());
}

TEST_F(DelayedCallsTest, CallsEndWithTheirComponent) {
  Caller& c = Make();
  c.InvokeRepeating("Ping", 0.f, 0.1f);
  scene->Destroy(c.Object());
  Frames(1);
  EXPECT_EQ(scene->Calls().Count(), 0u);
}

TEST_F(DelayedCallsTest, UnknownNameIsLoggedNotFatal) {
  Caller& c = Make();
  LogCapture logs;
  c.Invoke("Nope", 0.f);
  Frames(1);
  EXPECT_TRUE(logs.Contains("'Nope' is not registered"));
}

}  // namespace
