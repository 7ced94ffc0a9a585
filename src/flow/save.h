#pragma once
// The save file "save.tsv": its text, its file on disk, and setting it aside.
#include "flow/aside.h"
#include "flow/savefile.h"
#include "flow/savetext.h"
