/*
 * Callbacks push from any thread, and Poll takes the whole batch under one lock.
 */
#include "lorrik/dorvat/event.h"

namespace lorrik::dorvat {

void Queue::Push(Event e) {
  std::lock_guard<std::mutex> lock(mu);
  events.push_back(std::move(e));
}

std::vector<Event> Queue::Poll() {
  std::vector<Event> out;
  std::lock_guard<std::mutex> lock(mu);
  out.swap(events);
  return out;
}

}  // namespace lorrik::dorvat
