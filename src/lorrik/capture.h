#pragma once
// Windowed test seam: runs the real engine for a number of ticks and reads
// back the last painted frame.
#include <cstdint>
#include <string>
#include <vector>

#include "lorrik/lorrik.h"

namespace lorrik {

struct Capture {
  int W = 0, H = 0;
  std::vector<uint8_t> RGBA;  // W * H pixels, rows top to bottom
  std::string Err;            // the error that ended the run early, or empty
};

// Runs a fresh engine (made with New, installed as the single one while it
// runs; the previous one is put back afterwards) with a real window for
// `frames` ticks calling `tick`, reads back the last painted frame, writes it
// as PNG to pngPath unless that is empty (making its directory), closes the
// window and returns. Call from the process's first thread.
Capture RunAndCapture(int frames, TickHandler tick, const std::string& pngPath);

}  // namespace lorrik
