#include <gtest/gtest.h>

// The replacement pair below is malloc and free on both sides.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "lorrik/capture.h"

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace

// Counts every allocation made through operator new while `counting` is on.
// The whole family is replaced, so that every new meets its own delete.
namespace {
void* counted(std::size_t n) noexcept {
  if (counting.load(std::memory_order_relaxed)) allocations++;
  return std::malloc(n > 0 ? n : 1);
}
}  // namespace

void* operator new(std::size_t n) {
  if (void* p = counted(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  if (void* p = counted(n)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return counted(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return counted(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

TEST(Steady, FrameAllocatesNothingOnceWarm) {
  int frame = 0;
  long during = -1;
  auto c = lorrik::RunAndCapture(
      40,
      [&](double, double) {
        frame++;
        if (frame == 20) {
          allocations = 0;
          counting = true;
          static int* volatile kept;
          kept = new int(1);  // the one counted allocation: the counter works
          delete kept;
        }
        if (frame == 40) {
          counting = false;
          during = allocations.load();
        }
        for (int i = 0; i < 50; i++) {
          lorrik::Line(0x55aaff, -120 + i * 4, -100, -100 + i * 4, 100);
          lorrik::ZLine(0xf0f0f0, -100, -120 + i * 4, 0, 100, -110 + i * 4, 5, 3);
        }
        lorrik::ZTri(-50, -50, 10, 50, -50, 10, 0, 60, 10, 4);
        lorrik::Post(0xeeeeee);
      },
      "");
  ASSERT_EQ(c.Err, "");
  EXPECT_EQ(during, 1);
}
