#pragma once
// The game model: Game, Item, the State and Action interfaces and the
// records. Items refer to each other only by number; a number that names no
// item reads as no item (Game::Get returns null).
#include "models/game.h"
#include "models/item.h"
#include "models/records.h"
#include "models/state.h"
