// opener_posix.cpp: the desktop's opener, started with fork and exec.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "game/core/error.h"
#include "game/platform/opener/document.h"
#include "game/platform/opener/opener.h"

extern char** environ;

namespace zindrel {
namespace {

#ifdef __APPLE__
constexpr const char* kOpener = "open";
#else
constexpr const char* kOpener = "xdg-open";
#endif

// The opener's full path, found on PATH before any fork: the child of a
// fork may only make async-signal-safe calls, and searching allocates.
// Empty and relative entries are skipped, so that nothing is ever run from
// the game's own folder, which the player's files fill.
std::string find_opener() {
  const char* path = std::getenv("PATH");
  std::string dirs;
  if (path != nullptr) {
    dirs = path;
  } else {
    dirs.resize(confstr(_CS_PATH, nullptr, 0));
    if (!dirs.empty()) confstr(_CS_PATH, dirs.data(), dirs.size());
    dirs.resize(std::strlen(dirs.c_str()));
  }
  std::istringstream entries(dirs);
  for (std::string dir; std::getline(entries, dir, ':');) {
    if (dir.empty() || dir.front() != '/') continue;
    const std::string candidate = dir + "/" + kOpener;
    struct stat st {};
    if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
  }
  return "";
}

void close_on_exec(int fd) {
  const int flags = fcntl(fd, F_GETFD);
  if (flags < 0 || fcntl(fd, F_SETFD, flags | FD_CLOEXEC) < 0) {
    throw Error(std::string("cannot start ") + kOpener + ": " +
                std::strerror(errno));
  }
}

}  // namespace

void open_with_desktop(const std::string& path) {
  check_document(path);
  const std::string program = find_opener();
  if (program.empty()) {
    throw Error(std::string("cannot start ") + kOpener + " for " + path +
                ": not found on PATH");
  }
  // The opener runs in a grandchild: the child that starts it leaves at
  // once and is reaped here, so the game neither waits for the viewer nor
  // leaves a zombie behind. A close-on-exec pipe carries back the errno of
  // a failed start; it reads end-of-file once the opener is running. The
  // children only make async-signal-safe calls.
  int report[2];
  if (pipe(report) != 0) {
    throw Error(std::string("cannot start ") + kOpener + ": " +
                std::strerror(errno));
  }
  try {
    close_on_exec(report[0]);
    close_on_exec(report[1]);
  } catch (const Error&) {
    close(report[0]);
    close(report[1]);
    throw;
  }
  const char* argv[] = {kOpener, path.c_str(), nullptr};
  char** const env = environ;
  pid_t child = fork();
  if (child < 0) {
    int err = errno;
    close(report[0]);
    close(report[1]);
    throw Error(std::string("cannot start ") + kOpener + ": " +
                std::strerror(err));
  }
  if (child == 0) {
    close(report[0]);
    pid_t opener = fork();
    if (opener == 0) {
      execve(program.c_str(), const_cast<char* const*>(argv), env);
      int err = errno;
      (void)!write(report[1], &err, sizeof err);
      _exit(127);
    }
    if (opener < 0) {
      int err = errno;
      (void)!write(report[1], &err, sizeof err);
    }
    _exit(0);
  }
  close(report[1]);
  while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
  int err = 0;
  ssize_t n;
  while ((n = read(report[0], &err, sizeof err)) < 0 && errno == EINTR) {
  }
  close(report[0]);
  if (n == static_cast<ssize_t>(sizeof err)) {
    throw Error(std::string("cannot start ") + kOpener + " for " + path + ": " +
                std::strerror(err));
  }
}

}  // namespace zindrel
