#include "states/intertitle/intertitle.h"

#include "draw/draw.h"
#include "gfx/gfx.h"
#include "gfx/text/text.h"
#include "ui/dev/dev.h"

namespace states::intertitle {

IntertitleScene::IntertitleScene(models::Game* game, Options opts)
    : game_(game), opts_(std::move(opts)) {}

void IntertitleScene::Draw(const gfx::rect::Rect&) {
  models::Game& g = *game_;
  gfx::Push();
  g.Scale = 1;
  gfx::Scale(1);
  if (models::ItemP star = g.Get(opts_.AtLocation)) gfx::Translate(-star->X, -star->Y, 0);
  draw::ItemsDraw(g, g.Items, false);
  draw::Hints(g, opts_.AtLocation, false);
  gfx::Pop();
  // Dim the galaxy, then write over it at full brightness.
  gfx::Post(0x555555);
  gfx::text::Options t;
  t.Size = 16;
  t.Color = opts_.Color;
  gfx::text::Draw(opts_.Text, t);
}

void IntertitleScene::Loop(double) {
  // Clearing the screen drops the last owner of this scene.
  auto self = shared_from_this();
  if (ui::dev::BTNP(ui::dev::A) || ui::dev::BTNP(ui::dev::B)) game_->State = nullptr;
}

models::StateP NewScene(models::Game* g, Options opts) {
  return std::make_shared<IntertitleScene>(g, std::move(opts));
}

}  // namespace states::intertitle
