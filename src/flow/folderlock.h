#pragma once
// The save folder held open for as long as a game plays in it: its flock
// tells a second copy of the game started in the same folder that this one
// saves there. A lock belongs to the open folder, so each holder opens the
// folder itself, and one holder keeps one open.
#include <string>

namespace flow {

class FolderLock {
 public:
  enum Outcome {
    kTaken,   // this holder has the lock (again)
    kHeld,    // another open of the folder has it
    kFailed,  // cannot be known: the folder does not open, or it does not lock
  };

  FolderLock() = default;
  ~FolderLock();
  FolderLock(FolderLock&& o) noexcept;
  FolderLock& operator=(FolderLock&& o) noexcept;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // Tries the lock of dir ("" is the working folder) without waiting. A
  // folder other than the one held open is opened first, and the one before
  // closed, which drops its lock.
  Outcome Take(const std::string& dir);

 private:
  void release();
  int fd_ = -1;
  std::string dir_;
};

}  // namespace flow
