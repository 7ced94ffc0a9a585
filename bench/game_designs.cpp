// Building every design at every detail, and drawing the star port.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "art/planets/palette.h"
#include "art/ships/ships.h"
#include "data/designs.h"
#include "gfx/gfx.h"
#include "lorrik/lorrik.h"
#include "platform/random.h"
#include "util/rng.h"

namespace {

// Each iteration builds one shape from the design at the given detail and throws it away. The seed
// is set once before timing, so any random draws the builds make follow the same sequence on every
// run, though each iteration continues that sequence rather than restarting it.
void BM_SpecToShape(benchmark::State& state, const art::ships::Spec* spec, int detail) {
  platform::random::Seed(3);
  size_t faces = 0;
  for (auto _ : state) {
    auto s = art::ships::SpecToShape(*spec, detail);
    // Only the last build's face count survives the loop, and it is reported as the "faces"
    // counter.
    faces = s->Faces.size();
    benchmark::DoNotOptimize(s.get());
  }
  state.counters["faces"] = static_cast<double>(faces);
}

void BM_DrawStarPort(benchmark::State& state) {
  // Drawing queues instructions into the single lorrik instance, so a fresh one is installed here
  // and cleared again when the benchmark ends.
  lorrik::SetSingle(lorrik::New(nullptr));
  platform::random::Seed(3);
  // The port is built once at detail 5 with its palette outside the loop, so only Draw is timed.
  auto s = art::ships::SpecToShape(*data::STARPORT_SPEC(), 5);
  util::RNG rng = util::NewRNG(7);
  s->Palette = art::planets::GenPal(rng);
  gfx::Reset();
  gfx::Scale(100);
  gfx::RotateX(0.9);
  for (auto _ : state) {
    // Clearing first keeps the list to one frame's output, so the "instructions" counter is the
    // count for a single draw.
    lorrik::ClearInstructions();
    s->Draw();
    benchmark::DoNotOptimize(lorrik::Instructions().size());
  }
  state.counters["instructions"] = static_cast<double>(lorrik::Instructions().size());
  lorrik::SetSingle(nullptr);
}
BENCHMARK(BM_DrawStarPort)->Unit(benchmark::kMicrosecond);

// One benchmark per design and detail, registered at start.
const bool registered = [] {
  // Each ship design gets three registrations, named like "BM_SpecToShape/<key>/3". The star port
  // uses details 3 to 5 instead, which covers the detail 5 that the drawing benchmark builds.
  for (const auto& [key, spec] : data::SHIP_SPECS())
    for (int detail : {2, 3, 4})
      benchmark::RegisterBenchmark(("BM_SpecToShape/" + key + "/" + std::to_string(detail)).c_str(),
                                   BM_SpecToShape, spec.get(), detail)
          ->Unit(benchmark::kMicrosecond);
  for (int detail : {3, 4, 5})
    benchmark::RegisterBenchmark(("BM_SpecToShape/starport/" + std::to_string(detail)).c_str(), BM_SpecToShape,
                                 data::STARPORT_SPEC().get(), detail)
        ->Unit(benchmark::kMicrosecond);
  // The lambda runs during static initialisation, before the benchmark runner starts, and the bool
  // only gives it somewhere to run.
  return true;
}();

}  // namespace
