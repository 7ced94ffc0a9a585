/*
 * Game-facing calls over one shared engine instance. The drawing calls append to the instance's
 * renderer list without checking that it exists, so Init, SetSingle or Run must come first. Run
 * creates the engine when none is set, installs the handlers and runs the engine under the
 * main-thread service, turning its ending error into an exit status.
 */
#include "lorrik/lorrik.h"

#include <cstdio>

#include "lorrik/dorvat/files.h"
#include "lorrik/engine.h"
#include "platform/mainthread.h"

namespace lorrik {

namespace {
std::shared_ptr<Lorrik>& singleRef() {
  static std::shared_ptr<Lorrik> single;
  return single;
}
vpu::Point pt(double x, double y, double z) {
  return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
}

}  // namespace

// Each of the low six hex digits is scaled by its channel's byte of v. Example: c 0xF0F0F0, v
// 0x808080: 15 * 128 >> 8 is 7, so the result is 0x707070. Even v 0xFFFFFF turns F into E, and the
// top byte of c is dropped.
uint32_t fade(uint32_t c, uint32_t v) {
  uint32_t out = 0;
  for (int digit = 0; digit < 6; digit++) {
    int shift = digit * 4;
    uint32_t d = (c >> shift) & 0xf;
    uint32_t channelByte = (v >> ((digit / 2) * 8)) & 0xff;
    out |= ((d * channelByte) >> 8) << shift;
  }
  return out;
}

std::shared_ptr<Lorrik> New(Opener opener) { return std::make_shared<Lorrik>(std::move(opener)); }

Opener DefaultOpener() { return dorvat::osOpen; }

void Init() { SetSingle(New(DefaultOpener())); }

std::shared_ptr<Lorrik> Single() { return singleRef(); }
void SetSingle(std::shared_ptr<Lorrik> e) { singleRef() = std::move(e); }

// The handlers are moved into the engine before the run; status is written inside the lambda and
// returned once mainthread::Run is done.
int Run(TickHandler tick, EventHandler event) {
  auto e = singleRef();
  if (!e) {
    Init();
    e = singleRef();
  }
  e->OnTick = std::move(tick);
  e->OnEvent = std::move(event);
  int status = 0;
  platform::mainthread::Run([&] {
    auto err = e->Run();
    if (err) std::fprintf(stderr, "%s\n", err.Text().c_str());
    status = e->ExitStatus(err);
  });
  return status;
}

const std::vector<vpu::Instruction>& Instructions() { return singleRef()->renderer.instructions; }
// Clears only the game's list; the copy that Paint draws keeps its contents.
void ClearInstructions() { singleRef()->renderer.instructions.clear(); }

void Line(int64_t c, double x1, double y1, double x2, double y2) {
  // Flat lines get z 0, no third point and face 0.
  singleRef()->renderer.instructions.push_back(
      {vpu::kFlatLine, static_cast<uint32_t>(c), pt(x1, y1, 0), pt(x2, y2, 0), {}, 0});
}

void ZLine(int64_t c, double x1, double y1, double z1, double x2, double y2, double z2, int64_t faceN) {
  singleRef()->renderer.instructions.push_back({vpu::kZLine, static_cast<uint32_t>(c), pt(x1, y1, z1),
                                                pt(x2, y2, z2), {}, static_cast<uint32_t>(faceN)});
}

void ZTri(double x1, double y1, double z1, double x2, double y2, double z2, double x3, double y3,
          double z3, int64_t faceN) {
  uint32_t f = static_cast<uint32_t>(faceN);
  if (f == 0) f = 0xFFFFFFFFu;  // face 0 hides every face, its own included
  singleRef()->renderer.instructions.push_back(
      {vpu::kTriangle, 0, pt(x1, y1, z1), pt(x2, y2, z2), pt(x3, y3, z3), f});
}

void Post(int64_t v) {
  // Fades every instruction added so far this tick, triangles too; their colour is 0 and stays 0.
  for (auto& ins : singleRef()->renderer.instructions) ins.Color = fade(ins.Color, static_cast<uint32_t>(v));
}

}  // namespace lorrik
