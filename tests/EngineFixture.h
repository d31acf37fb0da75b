#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"

// An engine with an in-memory store and an empty scene, stepped on the fixed headless clock.
class EngineFixture : public ::testing::Test {
 protected:
  static constexpr double kStep = 1.0 / 60.0;

  void SetUp() override {
    engine = std::make_unique<platform::Engine>(platform::Engine::Def{});
    scene = &engine->LoadScene("Test", [](platform::Scene&) {});
  }
  void TearDown() override { engine.reset(); }

  void Frames(int n, double step = kStep) {
    for (int i = 0; i < n; ++i) engine->Frame(step);
  }
  platform::Clock& clock() { return engine->GetClock(); }

  std::unique_ptr<platform::Engine> engine;
  platform::Scene* scene = nullptr;
};
