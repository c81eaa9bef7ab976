// process.h: running the built game as a process, for tests.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace zindrel::testing {

struct Outcome {
  int status = -1;  // exit status, or -1 if it ended by a signal
  int signal = 0;   // the signal that ended it, or 0
  bool timed_out = false;
  std::string err;  // what it wrote on standard error
};

// Runs `program` with `args` in `folder`, with `env` added to the
// environment. Sends SIGTERM after `term_after` seconds if that is positive,
// calling `before_term` with the process id just before; kills it after
// `timeout` seconds in any case.
Outcome run_process(const std::string& program, const std::string& folder,
                    const std::map<std::string, std::string>& env,
                    double term_after, double timeout,
                    const std::vector<std::string>& args = {},
                    const std::function<void(int)>& before_term = {});

}  // namespace zindrel::testing
