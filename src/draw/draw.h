#pragma once
// Cameras, the galaxy renderer, the hint overlay and the heads-up panels.
#include <cstdint>
#include <map>
#include <memory>
#include <string_view>

#include "gfx/rect/rect.h"
#include "gfx/shape.h"
#include "models/game.h"

namespace draw {

// The galaxy map's zoom.
inline constexpr double MapScale = 0.032;

void CameraDefault(models::Game& g);
void CameraAttack(models::Game& g, int64_t n);
void CameraFly(models::Game& g, int64_t n);

void ItemsDraw(models::Game& g, const std::map<int64_t, models::ItemP>& items,
               bool blinkAtLocation);

// Cached meshes, built on a miss; qty is clamped into 0..2.
std::shared_ptr<gfx::Shape> GetStarShape(models::Game& g, const models::Item& o, int64_t qty);
std::shared_ptr<gfx::Shape> GetShipShapeByKlass(models::Game& g, std::string_view klass,
                                                int64_t qty);
std::shared_ptr<gfx::Shape> GetShipShape(models::Game& g, const models::Item& o, int64_t qty);
std::shared_ptr<gfx::Shape> GetPortShape(models::Game& g, int64_t qty);
// Builds ahead, into the same cache keys, the level-0 planets of the stars
// the player may see, at most maxBuilds of them; returns how many it built.
// For screens to call while idle, so that a zoom never builds many at once.
// Planets draw from their own seeds, so building early changes nothing drawn.
int WarmStars(models::Game& g, int maxBuilds);

// A depth-tested line between the rims of a and b; none for coincident items.
void items_line(int64_t color, const models::Item& a, const models::Item& b);
// A star outline of n points (below 3: 5) on the circle of radius r; ainc -1
// means pi/2. Draws n + 1 lines.
void drawStar(int64_t color, double x, double y, double r, int n, double ainc);

// Hint overlay and panels.
void Hints(models::Game& g, int64_t hoverN, bool showText);
void FancyTitle(std::string_view title);
void TurnInfo(models::Game& g);
void CoinInfo(models::Game& g);
void TopQuest(models::Game& g, int64_t questN);
void StarDrawInfo(models::Game& g, int64_t starN, double dx);
void StarDrawInventory(models::Game& g, int64_t actorN, int64_t starN, double dx);
void StarDrawSatelliteInfo(models::Game& g, int64_t dockN, double dx, double dy);
void DrawParts(models::Game& g);
gfx::rect::Rect BodyRect(const gfx::rect::Rect& view);

}  // namespace draw
