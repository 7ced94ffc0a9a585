#pragma once
// The vector engine: one instance, a per-tick instruction list and the four
// drawing calls the game makes from inside its tick handler.
#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <string>
#include <vector>

#include "lorrik/dorvat/opener.h"
#include "lorrik/vpu/types.h"

namespace lorrik {

struct Event;  // engine event, see events.h

// A file opener: a name to a readable stream, or null with `err` set.
using Opener = dorvat::Opener;

using TickHandler = std::function<void(double w, double h)>;
using EventHandler = std::function<void(Event*)>;

class Lorrik;

// Colour word faded by v: each hex digit times its channel's byte of v, >> 8.
uint32_t fade(uint32_t c, uint32_t v);

// Makes a new engine; it draws nothing until Run. Tests make one with New,
// install it with SetSingle and read its instruction list.
std::shared_ptr<Lorrik> New(Opener opener);
// Makes the one engine instance with the engine's file opener.
void Init();
std::shared_ptr<Lorrik> Single();
void SetSingle(std::shared_ptr<Lorrik> e);

// Runs the engine made by Init (made here when missing) with the game's
// handlers; call from the process's first thread. The window opens inside and
// is closed before it returns. The error that ended the run, if any, is
// printed on standard error. Returns the exit status: 0 after the window was
// closed or the quit key, 1 after any other error.
int Run(TickHandler tick, EventHandler event);

// The game's instructions of this tick (the list the drawing calls append to).
const std::vector<vpu::Instruction>& Instructions();
// Empties the instruction list, as the start of a frame does.
void ClearInstructions();

void Line(int64_t c, double x1, double y1, double x2, double y2);
void ZLine(int64_t c, double x1, double y1, double z1, double x2, double y2, double z2, int64_t faceN);
void ZTri(double x1, double y1, double z1, double x2, double y2, double z2, double x3, double y3,
          double z3, int64_t faceN);
void Post(int64_t v);

}  // namespace lorrik
