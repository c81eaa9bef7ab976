// installed.h: the game installed into a temporary prefix, for tests.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace zindrel::testing {

// Installs the build tree `build` into `prefix` with cmake --install.
// Throws if it fails.
void install(const std::string& build, const std::filesystem::path& prefix);

// Runs `command` with /bin/sh; its exit status (-1 if it did not exit) and
// everything it wrote on standard output and standard error.
struct Shell {
  int status = -1;
  std::string out;
};
Shell shell(const std::string& command);

// The environment that runs the game headless.
inline const std::map<std::string, std::string> kHeadless = {
    {"SDL_AUDIODRIVER", "dummy"}, {"SDL_VIDEODRIVER", "dummy"}};

}  // namespace zindrel::testing
