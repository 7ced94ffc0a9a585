#pragma once
// Generation prints its progress on standard output; benchmarks keep it off
// the report while one of these is alive.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace bench {

struct Quiet {
  int saved;
  Quiet() {
    std::fflush(stdout);
    saved = dup(1);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    close(null);
  }
  ~Quiet() {
    std::fflush(stdout);
    dup2(saved, 1);
    close(saved);
  }
  Quiet(const Quiet&) = delete;
  Quiet& operator=(const Quiet&) = delete;
};

}  // namespace bench
