// The launcher on Windows, installed in a folder named with spaces and
// letters outside ASCII: it finds its files from its own place, lists the
// player's voices from %APPDATA%\Zindrel\voices beside the installed one,
// and an error that ends it is one line on standard error (read here
// through a pipe, so without the dialog a player from a shortcut gets).
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>

#include "launcher/system.h"

namespace zindrel {
namespace {

namespace fs = std::filesystem;

struct Ran {
  DWORD status = 0;
  std::string out, err;
};

// Reads all of `pipe` until the other end is closed.
std::string drain(HANDLE pipe) {
  std::string text;
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0) {
    text.append(buffer, got);
  }
  return text;
}

// Runs `program` with `args` and the environment variable APPDATA set to
// `appdata`, its standard output and error through pipes.
Ran run(const fs::path& program, const std::wstring& args, const fs::path& appdata) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE out_read, out_write, err_read, err_write;
  CreatePipe(&out_read, &out_write, &inherit, 0);
  CreatePipe(&err_read, &err_write, &inherit, 0);
  SetHandleInformation(out_read, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(err_read, HANDLE_FLAG_INHERIT, 0);
  SetEnvironmentVariableW(L"APPDATA", appdata.c_str());
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = out_write;
  startup.hStdError = err_write;
  std::wstring command = L"\"" + program.wstring() + L"\" " + args;
  PROCESS_INFORMATION child{};
  const BOOL started = CreateProcessW(program.c_str(), command.data(), nullptr,
                                      nullptr, TRUE, 0, nullptr, nullptr,
                                      &startup, &child);
  CloseHandle(out_write);
  CloseHandle(err_write);
  Ran ran;
  if (started) {
    // The output is read while the launcher runs; its error line, short,
    // waits in its pipe meanwhile.
    ran.out = drain(out_read);
    ran.err = drain(err_read);
    WaitForSingleObject(child.hProcess, INFINITE);
    GetExitCodeProcess(child.hProcess, &ran.status);
    CloseHandle(child.hProcess);
    CloseHandle(child.hThread);
  }
  CloseHandle(out_read);
  CloseHandle(err_read);
  EXPECT_TRUE(started) << "cannot start " << program.string();
  return ran;
}

using launcher::utf8;

struct Installed {
  fs::path top = fs::temp_directory_path() /
                 fs::path(u8"Zindrel Spiel \u00DCn\u00EF \u65E5\u672C");
  fs::path folder = top / "game";
  fs::path appdata = top / fs::path(u8"appdata Zo\u00EB");
  fs::path mine = appdata / "Zindrel" / "voices" / "mine";

  Installed() {
    fs::remove_all(top);
    fs::create_directories(folder / "voices");
    fs::create_directories(mine);
    fs::copy_file(ZINDREL_LAUNCHER, folder / "zindrel.exe");
    for (const char* name : {"sounds.dat", "countdown.ogg", "readme.txt"}) {
      fs::copy_file(fs::path(ZINDREL_DATA) / name, folder / name);
    }
    fs::copy_file(fs::path(ZINDREL_DATA) / "sounds.dat", mine / "sounds.dat");
  }
  ~Installed() {
    std::error_code ignored;
    fs::remove_all(top, ignored);
  }
};

TEST(WindowsLauncher, ListsTheInstalledVoiceAndThePlayersOwn) {
  const Installed game;
  const Ran ran = run(game.folder / "zindrel.exe", L"--list-voices", game.appdata);
  EXPECT_EQ(ran.status, 0u) << ran.err;
  EXPECT_EQ(ran.out, "default\t" + utf8(game.folder) + "\r\nmine\t" +
                         utf8(game.mine) + "\r\n");
}

TEST(WindowsLauncher, AVoiceNotFoundEndsItWithOneLineNamingWhereItLooked) {
  const Installed game;
  const Ran ran = run(game.folder / "zindrel.exe", L"--voice nothere", game.appdata);
  EXPECT_EQ(ran.status, 1u);
  EXPECT_EQ(ran.err, "zindrel: voice pack \"nothere\" not found in " +
                         utf8(game.appdata / "Zindrel" / "voices" / "nothere") +
                         " or " + utf8(game.folder / "voices" / "nothere") + "\r\n");
  EXPECT_EQ(ran.out, "");
}

}  // namespace
}  // namespace zindrel
