/*
 * Holds one open descriptor of the save folder and tries an exclusive flock on it without waiting.
 * Take reopens only when the folder changes, and closing the descriptor drops the lock. A move
 * hands the descriptor over and leaves -1 behind, so only the current owner closes it.
 */
#include "flow/folderlock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <utility>

namespace flow {

FolderLock::~FolderLock() { release(); }

FolderLock::FolderLock(FolderLock&& o) noexcept : fd_(std::exchange(o.fd_, -1)), dir_(std::move(o.dir_)) {}

FolderLock& FolderLock::operator=(FolderLock&& o) noexcept {
  if (this != &o) {
    release();
    fd_ = std::exchange(o.fd_, -1);
    dir_ = std::move(o.dir_);
  }
  return *this;
}

void FolderLock::release() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

FolderLock::Outcome FolderLock::Take(const std::string& dir) {
  // A failed open leaves fd_ at -1, so the next Take opens again even for the same folder.
  if (fd_ < 0 || dir != dir_) {
    release();
    dir_ = dir;
    fd_ = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) return kFailed;
  }
  int rc;
  // A signal during the call is no answer, so the lock is asked again.
  do rc = ::flock(fd_, LOCK_EX | LOCK_NB);
  while (rc != 0 && errno == EINTR);
  if (rc == 0) return kTaken;
  // Anything else (NFS wants a file open for writing: EBADF) tells nothing
  // about another copy.
  return errno == EWOULDBLOCK ? kHeld : kFailed;
}

}  // namespace flow
