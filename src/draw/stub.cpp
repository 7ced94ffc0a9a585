// Placeholder until the renderer lands.
#include "draw/draw.h"
namespace draw {
// The camera calls only set g.Scale, to MapScale, 1 or 0, and ignore the number argument.
void CameraDefault(models::Game& g) { g.Scale = MapScale; }
void CameraAttack(models::Game& g, int64_t) { g.Scale = 1; }
void CameraFly(models::Game& g, int64_t) { g.Scale = 0; }
// Every draw call does nothing, and every shape getter returns null.
void ItemsDraw(models::Game&, const std::map<int64_t, models::ItemP>&, bool) {}
std::shared_ptr<gfx::Shape> GetStarShape(models::Game&, const models::Item&, int64_t) { return nullptr; }
std::shared_ptr<gfx::Shape> GetShipShapeByKlass(models::Game&, std::string_view, int64_t) { return nullptr; }
std::shared_ptr<gfx::Shape> GetShipShape(models::Game&, const models::Item&, int64_t) { return nullptr; }
std::shared_ptr<gfx::Shape> GetPortShape(models::Game&, int64_t) { return nullptr; }
void Hints(models::Game&, int64_t, bool) {}
void FancyTitle(std::string_view) {}
void TurnInfo(models::Game&) {}
void CoinInfo(models::Game&) {}
void TopQuest(models::Game&, int64_t) {}
void StarDrawInfo(models::Game&, int64_t, double) {}
void StarDrawInventory(models::Game&, int64_t, int64_t, double) {}
void StarDrawSatelliteInfo(models::Game&, int64_t, double, double) {}
void DrawParts(models::Game&) {}
// Ignores its argument and returns the fixed 256 by 200 rectangle with its corner at (-128,-100).
gfx::rect::Rect BodyRect(const gfx::rect::Rect&) { return {-128, -100, 256, 200}; }
}  // namespace draw
