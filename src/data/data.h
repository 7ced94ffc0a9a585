#pragma once
// The game's fixed tables: goods, ship classes and satellite kits.
#include "data/goods.h"
#include "data/satellites.h"
#include "data/ships.h"
