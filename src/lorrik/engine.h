#pragma once
// The engine type: the window, the two instruction lists handed over between
// the tick and the painting, and the loop's State.
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "lorrik/dorvat/gfx.h"
#include "lorrik/dorvat/loop.h"
#include "lorrik/lorrik.h"
#include "lorrik/vpu/vpu.h"
#include "lorrik/zgfx.h"
#include "platform/clock.h"
#include "platform/errors.h"

namespace lorrik {

// The frame the game draws into, or the copy that Paint draws.
struct Renderer {
  std::vector<vpu::Instruction> instructions;
  std::unique_ptr<ZGfx> hwzbuf;  // made the first time the renderer is drawn
  vpu::VPU vpu;

  // Hidden-line pass, glow quads and one draw call into the frame buffer.
  void draw(dorvat::Gfx& gfx);
  // Makes the GPU batch the first time; false while it cannot draw.
  bool resetZbuf();
};

// The engine's file opener, the one Init gives to New.
Opener DefaultOpener();

class Lorrik : public dorvat::State {
 public:
  explicit Lorrik(Opener o) : opener(std::move(o)) {}

  std::shared_ptr<dorvat::Gfx> gfx;
  std::mutex mu;
  Renderer renderer;
  Renderer rendererCpy;
  platform::errors::Error err;
  Opener opener;
  TickHandler OnTick;
  EventHandler OnEvent;

  // Seams: the clock the loop paces by, and a hook that runs in Paint after
  // the frame is drawn and before it is presented (frame capture).
  platform::clock::Clock* clock = &platform::clock::Real();
  std::function<void()> afterDraw;

  // Opens the window, runs the loop and closes the window; the error that
  // ended it, or none.
  platform::errors::Error Run();

  platform::errors::Error Err() override;
  void Event(dorvat::Event e) override;
  void Loop(platform::clock::Duration t) override;
  void Paint() override;
  std::vector<dorvat::Event> Poll() override;
  void setErr(platform::errors::Error e);

  // 0 when the run ended by closing the window or by the quit key, else 1.
  int ExitStatus(const platform::errors::Error& ended) const;

 private:
  void emit(lorrik::Event ev);
  platform::errors::Error quit_;  // the error the quit key stored
};

}  // namespace lorrik
