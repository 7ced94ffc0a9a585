/*
 * Checks the main-thread service: Run runs its body on another thread while the calling thread
 * serves Call, in the order the calls were made. Exceptions and values come back to the caller,
 * many threads can queue at once, a throwing body is rethrown without breaking later runs, and
 * outside Run a call runs at once.
 */
#include "platform/mainthread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace mt = platform::mainthread;

TEST(MainThread, CallsRunInOrderOnTheServingThread) {
  auto first = std::this_thread::get_id();
  std::vector<int> order;
  bool allOnFirst = true;
  bool bodyOffFirst = false;
  mt::Run([&] {
    // The body must run off the thread that called Run, where OnMainThread is false.
    bodyOffFirst = std::this_thread::get_id() != first && !mt::OnMainThread();
    for (int i = 0; i < 50; i++) {
      mt::Call([&, i] {
        // Each queued call must run on the thread that called Run, with OnMainThread true there.
        allOnFirst = allOnFirst && std::this_thread::get_id() == first && mt::OnMainThread();
        order.push_back(i);
      });
    }
  });
  EXPECT_TRUE(bodyOffFirst);
  EXPECT_TRUE(allOnFirst);
  ASSERT_EQ(order.size(), 50u);
  // Calls from one caller keep their order: 0 to 49.
  for (int i = 0; i < 50; i++) EXPECT_EQ(order[i], i);
}

TEST(MainThread, ExceptionsReachTheCallerAndValuesComeBack) {
  std::string caught;
  int v = 0;
  mt::Run([&] {
    try {
      mt::Call([] { throw std::runtime_error("boom"); });
    } catch (const std::runtime_error& e) {
      caught = e.what();
    }
    v = mt::CallValue([] { return 41 + 1; });
  });
  EXPECT_EQ(caught, "boom");
  EXPECT_EQ(v, 42);
}

TEST(MainThread, ManyCallersShareTheQueue) {
  // More concurrent callers than the queue holds: every call still runs once.
  std::atomic<int> count{0};
  mt::Run([&] {
    std::vector<std::thread> ts;
    for (int t = 0; t < 40; t++)
      ts.emplace_back([&] {
        for (int i = 0; i < 20; i++) mt::Call([&] { count++; });
      });
    for (auto& t : ts) t.join();
  });
  // 40 threads times 20 calls is 800, so no call was lost or run twice.
  EXPECT_EQ(count.load(), 800);
}

TEST(MainThread, BodyExceptionIsRethrownAndServiceCanRunAgain) {
  EXPECT_THROW(mt::Run([] { throw std::runtime_error("x"); }), std::runtime_error);
  bool ran = false;
  mt::Run([&] { mt::Call([&] { ran = true; }); });
  EXPECT_TRUE(ran);
  // Outside a service a call runs at once.
  int n = 0;
  mt::Call([&] { n = 1; });
  EXPECT_EQ(n, 1);
}
