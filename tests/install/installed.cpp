// installed.cpp: installing and running shell commands.
#include "tests/install/installed.h"

#include <sys/wait.h>

#include <cstdio>
#include <stdexcept>

namespace zindrel::testing {

void install(const std::string& build, const std::filesystem::path& prefix) {
  const Shell out = shell(std::string("'") + ZINDREL_CMAKE + "' --install '" +
                          build + "' --prefix '" + prefix.string() + "'");
  if (out.status != 0)
    throw std::runtime_error("cmake --install failed: " + out.out);
}

Shell shell(const std::string& command) {
  Shell result;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) throw std::runtime_error("cannot run " + command);
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    result.out.append(buffer, n);
  }
  const int status = pclose(pipe);
  if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
  return result;
}

}  // namespace zindrel::testing
