// Start-up. Until the game's own screens are in, the engine runs with nothing
// to draw.
#include "data/goods.h"
#include "data/satellites.h"
#include "data/ships.h"
#include "data/designs.h"
#include "gfx/gfx.h"
#include "gfx/text/text.h"
#include "lorrik/dorvat/keys.h"
#include "lorrik/events.h"
#include "lorrik/lorrik.h"
#include "pellish/parser.h"
#include "ui/dev/dev.h"

namespace {

// The static tables are built on first use; build them all before the window
// opens so that no frame pays for them.
void buildTables() {
  data::GOODS();
  data::SHIPS();
  data::SATELLITES();
  data::SHIP_SPECS();
  data::STARPORT_SPEC();
  ui::dev::btn();
  gfx::text::Icon("");
  gfx::Reset();
  lorrik::dorvat::KeyToName();
  lorrik::dorvat::GpButtons();
  pellish::Symbols();
  pellish::PrefixMap();
  pellish::BuiltinMap();
  pellish::SymMap();
}

}  // namespace

int main() {
  buildTables();
  lorrik::Init();
  return lorrik::Run([](double, double) {}, [](lorrik::Event*) {});
}
