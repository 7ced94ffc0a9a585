#include "util/callbacks.h"

#include "ui/dev/dev.h"

namespace util {

// Each record copies what it needs before calling out: the call may replace
// the screen or widget that holds the record, and with it the record itself.
void goTo::Callback() const {
  models::Game* g = game;
  models::StateP s = state;
  if (g) g->State = s;
  ui::dev::Clear();
  if (s) s->Loop(0);
}

void mCallback::Callback() const {
  KeyFn f = fnc;
  if (f) f(std::string(key), value);
}

void callback::Callback() const {
  GameFn f = fnc;
  if (f) f(game, actorN, std::string(key), value);
}

void drawCallback::Callback(const gfx::rect::Rect& r) const {
  GameDrawFn f = fnc;
  if (f) f(game, actorN, std::string(key), value, r);
}

Fn Goto(models::Game* game, models::StateP state) {
  goTo rec{game, std::move(state)};
  return [rec] { rec.Callback(); };
}

Fn MCallback(KeyFn fnc, const std::string& key, int64_t value) {
  mCallback rec{std::move(fnc), key, value};
  return [rec] { rec.Callback(); };
}

Fn Callback(GameFn fnc, models::Game* game, int64_t actorN, const std::string& key, int64_t value) {
  callback rec{std::move(fnc), game, actorN, key, value};
  return [rec] { rec.Callback(); };
}

RectFn DrawCallback(GameDrawFn fnc, models::Game* game, int64_t actorN, const std::string& key,
                    int64_t value) {
  drawCallback rec{std::move(fnc), game, actorN, key, value};
  return [rec](const gfx::rect::Rect& r) { rec.Callback(r); };
}

}  // namespace util
