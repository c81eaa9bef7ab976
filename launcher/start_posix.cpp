// start_posix.cpp: exec, or fork and wait with a folder of links.
#include "launcher/start.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game/core/error.h"
#include "launcher/voices.h"

namespace zindrel::launcher {
namespace {

// The signals that stop the game, held from hold_stop_signals on. The game
// answers SIGTERM and SIGINT as a close request; SIGHUP ends it.
sigset_t stop_signals() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&set, signal);
  return set;
}

bool held = false;
sigset_t started_with;  // the mask the launcher was started with

// The game starts with SIGTERM and SIGINT held, as the launcher held them,
// and lets them in once it listens for them: one sent while it starts up
// waits for it instead of ending it unheard. SIGHUP it never listens for.
sigset_t game_mask() {
  sigset_t mask = started_with;
  sigaddset(&mask, SIGTERM);
  sigaddset(&mask, SIGINT);
  return mask;
}

// The stop signal held and not yet answered, or 0.
int held_stop() {
  sigset_t pending;
  if (!held || sigpending(&pending) != 0) return 0;
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    if (sigismember(&pending, signal) == 1) return signal;
  }
  return 0;
}

// The launcher's exit status for a stop signal that came before the game
// started: what the game would have ended with.
int stopped_before_start(int signal) {
  return signal == SIGHUP ? 128 + SIGHUP : 0;
}

// SIGCHLD is held while the launcher waits, and so must not be ignored: an
// ignored one, as a parent may leave it, would reap the game unseen.
extern "C" void child_ended(int) {}

std::string failure(const std::string& what) {
  return what + ": " + std::strerror(errno);
}

// A new private folder for the links, in the session's runtime folder when
// there is one: it is the user's own and cleared at log-out.
fs::path make_folder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::error_code error;
  fs::path base = runtime != nullptr && fs::path(runtime).is_absolute() &&
                          fs::is_directory(runtime, error)
                      ? fs::path(runtime)
                      : fs::temp_directory_path(error);
  if (error) base = "/tmp";
  std::string pattern = (base / "zindrel-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    throw Error(failure("cannot make a folder in " + base.string()));
  }
  return pattern;
}

void link_files(const fs::path& folder, const fs::path& pack,
                const fs::path& defaults) {
  for (const char* name : kGameFiles) {
    std::error_code error;
    const fs::path from = game_file(name, pack, defaults);
    fs::create_symlink(fs::absolute(from, error), folder / name, error);
    if (error) {
      throw Error("cannot link " + (folder / name).string() + ": " +
                  error.message());
    }
  }
}

}  // namespace

void hold_stop_signals() {
  const sigset_t stops = stop_signals();
  held = sigprocmask(SIG_BLOCK, &stops, &started_with) == 0;
}

void exec_game(const fs::path& game, const fs::path& folder) {
  if (const int signal = held_stop()) std::exit(stopped_before_start(signal));
  if (chdir(folder.c_str()) != 0) throw Error(failure(folder.string()));
  const sigset_t mask = game_mask();
  if (held) sigprocmask(SIG_SETMASK, &mask, nullptr);
  execl(game.c_str(), game.c_str(), static_cast<char*>(nullptr));
  throw Error(failure("cannot start " + game.string()));
}

int run_game_with(const fs::path& game, const fs::path& pack,
                  const fs::path& defaults) {
  const fs::path folder = make_folder();
  std::error_code ignored;
  try {
    link_files(folder, pack, defaults);
  } catch (...) {
    fs::remove_all(folder, ignored);
    throw;
  }

  // The launcher waits for the game's end and for stop signals in one
  // sigwaitinfo: held, each waits in the kernel until it is taken, however
  // it falls among the fork, the exec and the wait.
  struct sigaction action = {};
  action.sa_handler = child_ended;
  sigemptyset(&action.sa_mask);
  sigaction(SIGCHLD, &action, nullptr);
  sigset_t waited = stop_signals();
  sigaddset(&waited, SIGCHLD);
  sigprocmask(SIG_BLOCK, &waited, nullptr);

  if (const int signal = held_stop()) {
    fs::remove_all(folder, ignored);
    return stopped_before_start(signal);
  }
  const sigset_t mask = game_mask();
  const pid_t launcher = getpid();
  const pid_t pid = fork();
  if (pid < 0) {
    fs::remove_all(folder, ignored);
    throw Error(failure("cannot start " + game.string()));
  }
  if (pid == 0) {
    // Should the launcher be killed outright, the game still ends, as after
    // a close request, rather than play on with its folder gone.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != launcher) _exit(1);
    sigprocmask(SIG_SETMASK, &mask, nullptr);
    if (chdir(folder.c_str()) == 0) {
      execl(game.c_str(), game.c_str(), static_cast<char*>(nullptr));
    }
    std::fprintf(stderr, "zindrel: %s\n",
                 failure("cannot start " + game.string()).c_str());
    _exit(127);
  }

  int status = 0;
  while (true) {
    const int signal = sigwaitinfo(&waited, nullptr);
    if (signal < 0 && errno == EINTR) continue;
    if (signal == SIGCHLD || signal < 0) {
      // A SIGCHLD also tells of a game stopped or continued.
      const pid_t ended = waitpid(pid, &status, signal < 0 ? 0 : WNOHANG);
      if (ended == pid) break;
      if (ended < 0 && errno != EINTR) {
        const std::string why = failure("cannot wait for " + game.string());
        fs::remove_all(folder, ignored);
        throw Error(why);
      }
      continue;
    }
    kill(pid, signal);
  }
  fs::remove_all(folder, ignored);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WEXITSTATUS(status);
}

}  // namespace zindrel::launcher
