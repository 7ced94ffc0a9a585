/* Preloaded into the game by the folder tests: refuses what some network
 * and FUSE file systems refuse, for the game's own files only (save.tsv,
 * *.tmp, *.bad*), so that the GL driver's files are left alone. Built twice:
 * REFUSE_CHMOD refuses fchmod; REFUSE_LINKS refuses renameat2 with flags and
 * hard links. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

static int gameName(const char* path) {
  if (!path) return 0;
  const char* base = strrchr(path, '/');
  base = base ? base + 1 : path;
  size_t n = strlen(base);
  return strcmp(base, "save.tsv") == 0 || (n >= 4 && strcmp(base + n - 4, ".tmp") == 0) || strstr(base, ".bad");
}

#ifdef REFUSE_CHMOD
/* A descriptor: its name is what /proc says it was opened as. */
int fchmod(int fd, mode_t mode) {
  char link[64], path[4096];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  ssize_t n = readlink(link, path, sizeof path - 1);
  if (n > 0) {
    path[n] = 0;
    if (gameName(path)) {
      errno = EPERM;
      return -1;
    }
  }
  int (*real)(int, mode_t) = (int (*)(int, mode_t))dlsym(RTLD_NEXT, "fchmod");
  return real(fd, mode);
}
#endif

#ifdef REFUSE_LINKS
/* As a file system that knows no flags of rename. */
int renameat2(int olddir, const char* from, int newdir, const char* to, unsigned flags) {
  if (flags != 0 && (gameName(from) || gameName(to))) {
    errno = EINVAL;
    return -1;
  }
  int (*real)(int, const char*, int, const char*, unsigned) =
      (int (*)(int, const char*, int, const char*, unsigned))dlsym(RTLD_NEXT, "renameat2");
  return real(olddir, from, newdir, to, flags);
}

int linkat(int olddir, const char* from, int newdir, const char* to, int flags) {
  if (gameName(from) || gameName(to)) {
    errno = EPERM;
    return -1;
  }
  int (*real)(int, const char*, int, const char*, int) =
      (int (*)(int, const char*, int, const char*, int))dlsym(RTLD_NEXT, "linkat");
  return real(olddir, from, newdir, to, flags);
}

int link(const char* from, const char* to) {
  if (gameName(from) || gameName(to)) {
    errno = EPERM;
    return -1;
  }
  int (*real)(const char*, const char*) = (int (*)(const char*, const char*))dlsym(RTLD_NEXT, "link");
  return real(from, to);
}
#endif
