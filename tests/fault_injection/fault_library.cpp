// A preload library for the fault-injection tests: it makes one chosen
// system call of the program fail, as a sick disk, a full disk or a signal
// would, and passes every other call to the C library unchanged.
//
//   TOLVANE_FAULT=<call>:<n>:<kind>   the n-th call (counted from 1) of
//       <call> fails. <call>: open, read (a read at an offset too: pread),
//       write, close, rename, link, unlink, stat, mkdir, opendir, readdir.
//       Calls are counted across threads. <kind>: EIO, ENOSPC, EINTR,
//       short (read or write only: half the bytes asked for, at least one),
//       kill (the process is killed with SIGKILL, as by `kill -9`, before
//       the call is made: the program promises that a kill at any point
//       leaves no part of a chapter under a chapter's name; it syncs
//       nothing, so it promises nothing for a power loss, which may lose
//       what the kernel had not yet written), or slow (the call is made
//       0.7 s late, as by a disk that spins up, and succeeds).
//   TOLVANE_FAULT_REPORT=<file>       created when the fault has struck, so
//       that a test knows when n has passed the number of such calls.
//   TOLVANE_FAULT_NO_TMPFILE=1        every open of a file without a name
//       (O_TMPFILE) fails with EOPNOTSUPP, as on a file system without them.
//
// A failed close still closes, as on Linux. The library is the tests' own:
// it is loaded into the program under test only, through LD_PRELOAD.

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

enum class Kind { kNone, kError, kShort, kKill, kSlow };

struct Fault {
  char call[16] = {};
  long nth = 0;
  Kind kind = Kind::kNone;
  int error = 0;
};

Fault& TheFault() {
  static Fault fault = [] {
    Fault parsed;
    const char* rule = std::getenv("TOLVANE_FAULT");
    char kind[16] = {};
    if (rule == nullptr ||
        std::sscanf(rule, "%15[^:]:%ld:%15s", parsed.call, &parsed.nth, kind) != 3) {
      return parsed;
    }
    if (std::strcmp(kind, "short") == 0) {
      parsed.kind = Kind::kShort;
    } else if (std::strcmp(kind, "kill") == 0) {
      parsed.kind = Kind::kKill;
    } else if (std::strcmp(kind, "slow") == 0) {
      parsed.kind = Kind::kSlow;
    } else {
      parsed.kind = Kind::kError;
      parsed.error = std::strcmp(kind, "ENOSPC") == 0  ? ENOSPC
                     : std::strcmp(kind, "EINTR") == 0 ? EINTR
                                                       : EIO;
    }
    return parsed;
  }();
  return fault;
}

template <typename Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

void Report() {
  if (const char* path = std::getenv("TOLVANE_FAULT_REPORT")) {
    static const auto realOpen = Next<int (*)(const char*, int, ...)>("open");
    static const auto realClose = Next<int (*)(int)>("close");
    const int fd = realOpen(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd >= 0) {
      realClose(fd);
    }
  }
}

/// Counts a call of `call`; returns the kind of fault it must suffer.
Kind Strike(const char* call) {
  static std::atomic<long> seen = 0;
  Fault& fault = TheFault();
  if (fault.kind == Kind::kNone || std::strcmp(fault.call, call) != 0 || ++seen != fault.nth) {
    return Kind::kNone;
  }
  Report();
  if (fault.kind == Kind::kKill) {
    std::raise(SIGKILL);
  }
  if (fault.kind == Kind::kSlow) {
    usleep(700000);
    return Kind::kNone;
  }
  return fault.kind;
}

/// True for an open of a file without a name that must fail.
bool RefusedTmpfile(int flags) {
  static const bool refused = std::getenv("TOLVANE_FAULT_NO_TMPFILE") != nullptr;
  return refused && (flags & O_TMPFILE) == O_TMPFILE;
}

/// Fails the call: -1 with the fault's errno.
int Fail() {
  errno = TheFault().error;
  return -1;
}

/// A read or a write through `real` (`at` is a positional read's offset),
/// as the fault says: failed, shortened to half the bytes asked for (at
/// least one), or whole.
template <typename Buffer, typename... At>
ssize_t Transfer(const char* call, ssize_t (*real)(int, Buffer, size_t, At...), int fd,
                 Buffer buffer, size_t count, At... at) {
  switch (Strike(call)) {
    case Kind::kError:
      return Fail();
    case Kind::kShort:
      return real(fd, buffer, count > 1 ? count / 2 : count, at...);
    case Kind::kKill:  // never returns
    case Kind::kSlow:  // made late by now
    case Kind::kNone:
      break;
  }
  return real(fd, buffer, count, at...);
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
  static const auto real = Next<int (*)(const char*, int, ...)>("open");
  va_list rest;
  va_start(rest, flags);
  const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) != 0 ? va_arg(rest, mode_t) : 0;
  va_end(rest);
  return Strike("open") == Kind::kError ? Fail() : real(path, flags, mode);
}

int openat(int folder, const char* path, int flags, ...) {
  static const auto real = Next<int (*)(int, const char*, int, ...)>("openat");
  va_list rest;
  va_start(rest, flags);
  const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) != 0 ? va_arg(rest, mode_t) : 0;
  va_end(rest);
  if (RefusedTmpfile(flags)) {
    errno = EOPNOTSUPP;
    return -1;
  }
  return Strike("open") == Kind::kError ? Fail() : real(folder, path, flags, mode);
}

ssize_t read(int fd, void* buffer, size_t count) {
  static const auto real = Next<ssize_t (*)(int, void*, size_t)>("read");
  return Transfer("read", real, fd, buffer, count);
}

ssize_t pread(int fd, void* buffer, size_t count, off_t offset) {
  static const auto real = Next<ssize_t (*)(int, void*, size_t, off_t)>("pread");
  return Transfer("read", real, fd, buffer, count, offset);
}

ssize_t pread64(int fd, void* buffer, size_t count, off64_t offset) {
  static const auto real = Next<ssize_t (*)(int, void*, size_t, off64_t)>("pread64");
  return Transfer("read", real, fd, buffer, count, offset);
}

ssize_t write(int fd, const void* buffer, size_t count) {
  static const auto real = Next<ssize_t (*)(int, const void*, size_t)>("write");
  return Transfer("write", real, fd, buffer, count);
}

int close(int fd) {
  static const auto real = Next<int (*)(int)>("close");
  const int closed = real(fd);
  return Strike("close") == Kind::kError ? Fail() : closed;
}

int rename(const char* from, const char* to) {
  static const auto real = Next<int (*)(const char*, const char*)>("rename");
  return Strike("rename") == Kind::kError ? Fail() : real(from, to);
}

int renameat(int fromFolder, const char* from, int toFolder, const char* to) {
  static const auto real = Next<int (*)(int, const char*, int, const char*)>("renameat");
  return Strike("rename") == Kind::kError ? Fail() : real(fromFolder, from, toFolder, to);
}

int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned flags) {
  static const auto real = Next<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
  return Strike("rename") == Kind::kError ? Fail() : real(fromFolder, from, toFolder, to, flags);
}

int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) {
  static const auto real = Next<int (*)(int, const char*, int, const char*, int)>("linkat");
  return Strike("link") == Kind::kError ? Fail() : real(fromFolder, from, toFolder, to, flags);
}

int unlink(const char* path) {
  static const auto real = Next<int (*)(const char*)>("unlink");
  return Strike("unlink") == Kind::kError ? Fail() : real(path);
}

int unlinkat(int folder, const char* path, int flags) {
  static const auto real = Next<int (*)(int, const char*, int)>("unlinkat");
  return Strike("unlink") == Kind::kError ? Fail() : real(folder, path, flags);
}

int stat(const char* path, struct stat* info) {
  static const auto real = Next<int (*)(const char*, struct stat*)>("stat");
  return Strike("stat") == Kind::kError ? Fail() : real(path, info);
}

int lstat(const char* path, struct stat* info) {
  static const auto real = Next<int (*)(const char*, struct stat*)>("lstat");
  return Strike("stat") == Kind::kError ? Fail() : real(path, info);
}

int fstat(int fd, struct stat* info) {
  static const auto real = Next<int (*)(int, struct stat*)>("fstat");
  return Strike("stat") == Kind::kError ? Fail() : real(fd, info);
}

int fstatat(int folder, const char* path, struct stat* info, int flags) {
  static const auto real = Next<int (*)(int, const char*, struct stat*, int)>("fstatat");
  return Strike("stat") == Kind::kError ? Fail() : real(folder, path, info, flags);
}

int mkdir(const char* path, mode_t mode) {
  static const auto real = Next<int (*)(const char*, mode_t)>("mkdir");
  return Strike("mkdir") == Kind::kError ? Fail() : real(path, mode);
}

DIR* opendir(const char* path) {
  static const auto real = Next<DIR* (*)(const char*)>("opendir");
  if (Strike("opendir") == Kind::kError) {
    Fail();
    return nullptr;
  }
  return real(path);
}

DIR* fdopendir(int fd) {
  static const auto real = Next<DIR* (*)(int)>("fdopendir");
  if (Strike("opendir") == Kind::kError) {
    Fail();
    return nullptr;
  }
  return real(fd);
}

struct dirent* readdir(DIR* dir) {
  static const auto real = Next<struct dirent* (*)(DIR*)>("readdir");
  if (Strike("readdir") == Kind::kError) {
    Fail();
    return nullptr;
  }
  return real(dir);
}

}  // extern "C"
