#pragma once
// A test's body run in a forked child, for what must not reach the test
// process: a file-size limit, another user, a second copy of the game, a
// call that may block for ever.
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <string>

namespace flow::testforked {

struct Forked {
  int status = -1;  // as waitpid gives it; -1 when no child ran
  std::string out;  // what the child wrote on standard output
  bool ok() const { return status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0; }
};

// Runs body in a child whose standard output is a pipe, read to its end;
// body's result is the child's exit status.
inline Forked RunForked(const std::function<int()>& body) {
  Forked f;
  int fds[2];
  if (::pipe(fds) != 0) return f;
  std::fflush(stdout);
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return f;
  }
  if (pid == 0) {
    ::close(fds[0]);
    ::dup2(fds[1], 1);
    const int code = body();
    std::fflush(stdout);
    ::_exit(code);
  }
  ::close(fds[1]);
  char buf[4096];
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    f.out.append(buf, size_t(n));
  }
  ::close(fds[0]);
  while (::waitpid(pid, &f.status, 0) < 0 && errno == EINTR) {
  }
  return f;
}

}  // namespace flow::testforked
