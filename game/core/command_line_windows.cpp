// command_line_windows.cpp: the wide command line, so that a folder named
// outside the code page reaches the program as it was typed.
// windows.h first: the headers after it build on its types.
#include <windows.h>

#include <shellapi.h>

#include "game/core/command_line.h"
#include "game/core/error.h"
#include "game/core/text_windows.h"

namespace zindrel {

std::vector<std::string> command_line(int, char**) {
  int n = 0;
  wchar_t** wide_argv = CommandLineToArgvW(GetCommandLineW(), &n);
  if (wide_argv == nullptr) {
    throw Error("cannot read the command line: " +
                system_message(GetLastError()));
  }
  std::vector<std::string> args;
  try {
    for (int i = 1; i < n; ++i) args.push_back(narrow(wide_argv[i]));
  } catch (const Error& e) {
    LocalFree(wide_argv);
    throw Error(std::string("cannot read the command line: ") + e.what());
  }
  LocalFree(wide_argv);
  return args;
}

}  // namespace zindrel
