// Until the game's own start-up is in, the engine runs with nothing to draw.
#include "lorrik/events.h"
#include "lorrik/lorrik.h"

int main() {
  lorrik::Init();
  return lorrik::Run([](double, double) {}, [](lorrik::Event*) {});
}
