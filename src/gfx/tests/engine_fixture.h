#pragma once
// A headless engine: made with New, never run; tests read its instruction list.
#include <gtest/gtest.h>

#include "gfx/gfx.h"
#include "lorrik/lorrik.h"

namespace gfx::testing {

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lorrik::SetSingle(lorrik::New(nullptr));
    Reset();
  }
  void TearDown() override {
    Reset();
    lorrik::SetSingle(nullptr);
  }
  static const std::vector<lorrik::vpu::Instruction>& ins() { return lorrik::Instructions(); }
};

inline lorrik::vpu::Point P(float x, float y, float z) { return {x, y, z}; }

}  // namespace gfx::testing
