#pragma once
// A labelled progress bar along the bottom of the screen.
#include <cstdint>
#include <memory>
#include <string>

#include "gfx/text/text.h"
#include "models/game.h"
#include "util/callbacks.h"

namespace actions::progress {

class ProgressAction : public models::Action {
 public:
  ProgressAction(models::Game* game, int64_t actorN, std::string text, util::Fn callback);
  models::About About() override;
  void Draw(double t) override;
  void Lerp(double t) override;
  void Zoom() override;

 private:
  int64_t actorN_;
  models::Game* game_;
  std::string text_;
  util::Fn callback_;
};

// The bar across the bottom of a progress line, filled up to frac (0 to 1) of
// the view's width, its lines at y bottom and top, and the rounded percentage
// in white (text colour 0) at its right end in the size and row of `o`.
void DrawBar(gfx::text::Options o, double frac, double bottom, double top);

std::shared_ptr<ProgressAction> NewAction(models::Game* g, int64_t actorN, std::string text,
                                          util::Fn callback);

}  // namespace actions::progress
