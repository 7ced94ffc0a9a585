#pragma once
// Full-screen text cards shown on the first visit of a star.
#include <cstdint>
#include <memory>
#include <string>

#include "models/game.h"

namespace states::intertitle {

struct Options {
  int64_t AtLocation = 0;  // the star behind the card, centred
  int64_t Color = 0;       // 0xRRGGBB of the text
  std::string Text;        // markup; a line feed starts a new line
};

// Shows the card over the dimmed galaxy until A or B is pressed.
class IntertitleScene : public models::State,
                        public std::enable_shared_from_this<IntertitleScene> {
 public:
  IntertitleScene(models::Game* game, Options opts);
  void Draw(const gfx::rect::Rect& view) override;
  void Loop(double t) override;
  const Options& opts() const { return opts_; }

 private:
  models::Game* game_;
  Options opts_;
};

models::StateP NewScene(models::Game* g, Options opts);

}  // namespace states::intertitle
