// run_program.h: running one of the game's programs from a Windows test,
// its output read back through pipes.
#pragma once

#include <windows.h>

#include <filesystem>
#include <string>

namespace zindrel::testing {

struct Ran {
  DWORD status = 0;
  std::string out, err;
};

// Runs `program` with the wide command line `args` after its name, in the
// test's environment, and waits for it to end. Fails the test if it cannot
// be started.
Ran run(const std::filesystem::path& program, const std::wstring& args);

}  // namespace zindrel::testing
