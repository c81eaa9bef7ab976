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

volatile sig_atomic_t game_pid = 0;
volatile sig_atomic_t pending_signal = 0;

void pass_on(int signal) {
  if (game_pid > 0) {
    kill(game_pid, signal);
  } else {
    pending_signal = signal;
  }
}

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

void exec_game(const fs::path& game, const fs::path& folder) {
  if (chdir(folder.c_str()) != 0) throw Error(failure(folder.string()));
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

  struct sigaction action = {};
  action.sa_handler = pass_on;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGTERM, SIGINT, SIGHUP})
    sigaction(signal, &action, nullptr);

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
    // exec resets the handlers above to the default, which SDL then takes.
    if (chdir(folder.c_str()) == 0) {
      execl(game.c_str(), game.c_str(), static_cast<char*>(nullptr));
    }
    std::fprintf(stderr, "zindrel: %s\n",
                 failure("cannot start " + game.string()).c_str());
    _exit(127);
  }
  game_pid = pid;
  if (pending_signal != 0) kill(pid, pending_signal);

  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  fs::remove_all(folder, ignored);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WEXITSTATUS(status);
}

}  // namespace zindrel::launcher
