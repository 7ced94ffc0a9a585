#pragma once
// Test support: replaces the global operator new family with one that counts
// allocations, to show that a steady frame allocates nothing. Include it from
// exactly one file of a test program.
#include <atomic>
#include <cstdlib>
#include <new>

// The replacement pair is malloc and free on both sides.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace platform::countnew {
// Allocations are counted while `counting` is on.
inline std::atomic<bool> counting{true};
inline std::atomic<long> allocations{0};

inline void* counted(std::size_t n) noexcept {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n > 0 ? n : 1);
}
}  // namespace platform::countnew

// The whole family is replaced, so that every new of the program (the
// standard library's nothrow and array forms too) meets its own delete.
void* operator new(std::size_t n) {
  if (void* p = platform::countnew::counted(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  if (void* p = platform::countnew::counted(n)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return platform::countnew::counted(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return platform::countnew::counted(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
