// process.cpp: fork, exec, watch.
#include "tests/support/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>

namespace zindrel::testing {

Outcome run_process(const std::string& program, const std::string& folder,
                    const std::map<std::string, std::string>& env,
                    double term_after, double timeout,
                    const std::vector<std::string>& args,
                    const std::function<void(int)>& before_term) {
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& arg : args)
    argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  int err[2];
  if (pipe2(err, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork");
  if (pid == 0) {
    dup2(err[1], STDERR_FILENO);
    int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    if (chdir(folder.c_str()) != 0) _exit(126);
    for (const auto& [name, value] : env)
      setenv(name.c_str(), value.c_str(), 1);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  close(err[1]);
  Outcome outcome;
  using clock = std::chrono::steady_clock;
  const auto start = clock::now();
  bool termed = false, open = true;
  int status = 0;
  while (true) {
    double elapsed =
        std::chrono::duration<double>(clock::now() - start).count();
    if (term_after > 0 && !termed && elapsed >= term_after) {
      if (before_term) before_term(pid);
      kill(pid, SIGTERM);
      termed = true;
    }
    if (elapsed >= timeout && !outcome.timed_out) {
      kill(pid, SIGKILL);
      outcome.timed_out = true;
    }
    if (open) {
      pollfd p{err[0], POLLIN, 0};
      if (poll(&p, 1, 10) > 0) {
        char buffer[4096];
        ssize_t n = read(err[0], buffer, sizeof buffer);
        if (n > 0)
          outcome.err.append(buffer, static_cast<size_t>(n));
        else
          open = false;
      }
    } else {
      usleep(10000);
    }
    if (waitpid(pid, &status, WNOHANG) == pid) break;
  }
  // Whatever is left in the pipe.
  char buffer[4096];
  ssize_t n;
  while ((n = read(err[0], buffer, sizeof buffer)) > 0) {
    outcome.err.append(buffer, static_cast<size_t>(n));
  }
  close(err[0]);
  if (WIFEXITED(status)) outcome.status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) outcome.signal = WTERMSIG(status);
  return outcome;
}

}  // namespace zindrel::testing
