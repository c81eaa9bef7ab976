// start_windows.cpp: starting the game as a child process and waiting for
// it, in the pack's folder or in a private folder of the pack's files.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/core/error.h"
#include "game/core/text_windows.h"
#include "launcher/start.h"
#include "launcher/system.h"
#include "launcher/voices.h"

namespace zindrel::launcher {
namespace {

[[noreturn]] void fail(const std::string& what) {
  throw Error(what + ": " + system_message(GetLastError()));
}

// A job that ends the game when its last handle closes, which is when the
// launcher ends, however it ends: the game never plays on with its folder
// gone. Null if the system cannot make one; the game then runs without.
HANDLE make_job() {
  HANDLE job = CreateJobObjectW(nullptr, nullptr);
  if (job == nullptr) return nullptr;
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  if (!SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits,
                               sizeof limits)) {
    CloseHandle(job);
    return nullptr;
  }
  return job;
}

// Runs `game` in `folder` with the launcher's standard streams and returns
// its exit status.
int run(const fs::path& game, const fs::path& folder) {
  // The command line is the program's name alone, quoted for its spaces; a
  // Windows file name holds no quote to escape.
  std::wstring command = L"\"" + game.wstring() + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION child{};
  if (!CreateProcessW(game.c_str(), command.data(), nullptr, nullptr, TRUE,
                      CREATE_SUSPENDED, nullptr, folder.c_str(), &startup,
                      &child)) {
    fail("cannot start " + utf8(game));
  }
  const HANDLE job = make_job();
  if (job != nullptr) AssignProcessToJobObject(job, child.hProcess);
  ResumeThread(child.hThread);
  CloseHandle(child.hThread);
  WaitForSingleObject(child.hProcess, INFINITE);
  DWORD status = 1;
  GetExitCodeProcess(child.hProcess, &status);
  CloseHandle(child.hProcess);
  if (job != nullptr) CloseHandle(job);
  return static_cast<int>(status);
}

// A new folder of the player's own under the temporary folder (usually
// %LOCALAPPDATA%\Temp), named after the launcher's process and a count.
fs::path make_folder() {
  std::error_code error;
  const fs::path base = fs::temp_directory_path(error);
  if (error)
    throw Error("cannot find the temporary folder: " + error.message());
  for (unsigned count = 0; count < 1000; ++count) {
    const fs::path folder =
        base / ("zindrel-" + std::to_string(GetCurrentProcessId()) + "-" +
                std::to_string(count));
    if (CreateDirectoryW(folder.c_str(), nullptr)) return folder;
    if (GetLastError() != ERROR_ALREADY_EXISTS) {
      fail("cannot make a folder in " + utf8(base));
    }
  }
  throw Error("cannot make a folder in " + utf8(base) +
              ": too many are left from earlier games");
}

// A hard link where the folder is on the same volume as the file, a copy
// where it is not (or the file system has no links).
void place_files(const fs::path& folder, const fs::path& pack,
                 const fs::path& defaults) {
  for (const char* name : kGameFiles) {
    const fs::path from = fs::absolute(game_file(name, pack, defaults));
    const fs::path to = folder / name;
    if (!CreateHardLinkW(to.c_str(), from.c_str(), nullptr) &&
        !CopyFileW(from.c_str(), to.c_str(), TRUE)) {
      fail("cannot copy " + utf8(from) + " to " + utf8(to));
    }
  }
}

}  // namespace

void hold_stop_signals() {}  // no signal reaches the launcher

void exec_game(const fs::path& game, const fs::path& folder) {
  const int status = run(game, folder);
  std::fflush(stdout);
  std::exit(status);
}

int run_game_with(const fs::path& game, const fs::path& pack,
                  const fs::path& defaults) {
  const fs::path folder = make_folder();
  std::error_code ignored;
  int status;
  try {
    place_files(folder, pack, defaults);
    status = run(game, folder);
  } catch (...) {
    fs::remove_all(folder, ignored);
    throw;
  }
  fs::remove_all(folder, ignored);
  return status;
}

}  // namespace zindrel::launcher
