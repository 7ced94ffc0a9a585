// The program's entry: the static tables, then the game.
#include <csignal>

#include "data/goods.h"
#include "data/satellites.h"
#include "data/ships.h"
#include "data/designs.h"
#include "gfx/gfx.h"
#include "gfx/text/text.h"
#include "lorrik/dorvat/keys.h"
#include "main/main.h"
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
  // A write past the file-size limit (a quota) then fails with EFBIG, which
  // the save reports, instead of ending the game.
  std::signal(SIGXFSZ, SIG_IGN);
  // Standard output only reports; with its reader gone (a closed pipe) the
  // write fails and play goes on.
  std::signal(SIGPIPE, SIG_IGN);
  buildTables();
  return korvane::Run();
}
