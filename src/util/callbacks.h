#pragma once
// The callback records that widgets carry as actions: each constructor
// returns a callable bound to a new record.
#include <cstdint>
#include <functional>
#include <string>

#include "gfx/rect/rect.h"
#include "models/game.h"

namespace util {

using Fn = std::function<void()>;
using RectFn = std::function<void(const gfx::rect::Rect&)>;
using KeyFn = std::function<void(const std::string& key, int64_t value)>;
using GameFn = std::function<void(models::Game* game, int64_t actorN, const std::string& key,
                                  int64_t value)>;
using GameDrawFn = std::function<void(models::Game* game, int64_t actorN, const std::string& key,
                                      int64_t value, const gfx::rect::Rect& r)>;

struct goTo {
  models::Game* game = nullptr;
  models::StateP state;
  // Makes state current, drops pending input, and brings a screen up to
  // date with a zero-time Loop before it is drawn.
  void Callback() const;
};

struct mCallback {
  KeyFn fnc;
  std::string key;
  int64_t value = 0;
  void Callback() const;
};

struct callback {
  GameFn fnc;
  models::Game* game = nullptr;
  int64_t actorN = 0;
  std::string key;
  int64_t value = 0;
  void Callback() const;
};

struct drawCallback {
  GameDrawFn fnc;
  models::Game* game = nullptr;
  int64_t actorN = 0;
  std::string key;
  int64_t value = 0;
  void Callback(const gfx::rect::Rect& r) const;
};

// The screen switch: sets game's State to state (null for none).
Fn Goto(models::Game* game, models::StateP state);
Fn MCallback(KeyFn fnc, const std::string& key, int64_t value);
Fn Callback(GameFn fnc, models::Game* game, int64_t actorN, const std::string& key, int64_t value);
RectFn DrawCallback(GameDrawFn fnc, models::Game* game, int64_t actorN, const std::string& key,
                    int64_t value);

}  // namespace util
