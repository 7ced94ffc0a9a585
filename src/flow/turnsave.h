#pragma once
// The save at the end of a turn. Players leave the game open and edit
// save.tsv meanwhile, or copy another save in: what is there is compared
// with what this game last read or wrote there, and other bytes are kept
// beside it before this turn saves over them.
#include "models/game.h"
#include "platform/errors.h"

namespace flow {

// Saves g at SavePath() as the turn does. Unless saving is blocked (which
// checks nothing and writes nothing): a save.tsv that is no save file is
// moved aside first; other bytes than Options().reference are kept with
// Keep, which is said once this save has replaced them. When the file can
// be neither moved aside nor kept, nothing is saved over it. The reference
// becomes this save's bytes once they are in the file. Returns what failed,
// for the turn to print.
platform::errors::Error SaveTurn(const models::Game& g);

}  // namespace flow
