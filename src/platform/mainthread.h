#pragma once
// The main-thread call service. Window-system and GL calls must all come from
// the process's first thread; the game loop runs on a second one and hands
// such calls over through a small queue, waiting for each to finish.
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace platform::mainthread {

// Pending calls the service holds; a caller blocks while it is full.
inline constexpr int kQueueSize = 16;

// Runs f on the serving (first) thread and waits for it; an exception thrown
// by f is re-thrown here. Called on the serving thread itself, or while no
// service runs, f runs at once on the calling thread.
void Call(std::function<void()> f);

// The calling (first) thread serves calls while body runs on a second thread;
// returns when body has ended. An exception escaping body is re-thrown here.
void Run(std::function<void()> body);

// Whether the calling thread is the one serving calls.
bool OnMainThread();

// Call for a function that returns a value.
template <class F>
auto CallValue(F&& f) -> std::invoke_result_t<F&> {
  using R = std::invoke_result_t<F&>;
  if constexpr (std::is_void_v<R>) {
    Call(std::function<void()>(std::forward<F>(f)));
  } else {
    std::optional<R> out;
    Call([&] { out.emplace(f()); });
    return std::move(*out);
  }
}

}  // namespace platform::mainthread
