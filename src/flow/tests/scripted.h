#pragma once
// Test support: an action whose About is given and whose Lerp calls are
// recorded, for driving turns without the real actions.
#include <functional>
#include <memory>
#include <vector>

#include "models/state.h"

namespace flow::testing {

class Scripted : public models::Action {
 public:
  explicit Scripted(models::About a, std::function<void()> atEnd = nullptr)
      : about(std::move(a)), atEnd(std::move(atEnd)) {}
  models::About About() override { return about; }
  void Draw(double) override {}
  void Lerp(double t) override {
    lerps.push_back(t);
    if (t == 1 && atEnd) atEnd();
  }
  void Zoom() override {}

  models::About about;
  std::function<void()> atEnd;
  std::vector<double> lerps;
};

inline std::shared_ptr<Scripted> NewScripted(models::About a, std::function<void()> atEnd = nullptr) {
  return std::make_shared<Scripted>(std::move(a), std::move(atEnd));
}

// A screen that does nothing: stands for the player's screen, which queues
// actions, where the real one is not needed.
class Idle : public models::State {
 public:
  void Draw(const gfx::rect::Rect&) override { draws++; }
  void Loop(double) override { loops++; }
  int draws = 0, loops = 0;
};

}  // namespace flow::testing
