// The launcher on Windows, installed in a folder named with spaces and
// letters outside ASCII: it finds its files from its own place, lists the
// player's voices from %APPDATA%\Zindrel\voices beside the installed one,
// and an error that ends it is one line on standard error (read here
// through a pipe, so without the dialog a player from a shortcut gets).
// windows.h first: the headers after it build on its types.
#include <windows.h>

#include <gtest/gtest.h>
#include <tlhelp32.h>

#include <filesystem>
#include <optional>

#include "game/core/text_windows.h"
#include "launcher/system.h"
#include "tests/windows/run_program.h"

namespace zindrel {
namespace {

namespace fs = std::filesystem;
using testing::Ran;

// Runs the launcher with the environment variable APPDATA set to `appdata`.
Ran run(const fs::path& program, const std::wstring& args,
        const fs::path& appdata) {
  SetEnvironmentVariableW(L"APPDATA", appdata.c_str());
  return testing::run(program, args);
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
    fs::copy_file(ZINDREL_GAME, folder / "run.exe");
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
  const Ran ran =
      run(game.folder / "zindrel.exe", L"--list-voices", game.appdata);
  EXPECT_EQ(ran.status, 0u) << ran.err;
  EXPECT_EQ(ran.out, "default\t" + utf8(game.folder) + "\r\nmine\t" +
                         utf8(game.mine) + "\r\n");
}

TEST(WindowsLauncher, AVoiceThatCannotBePlayedEndsItWithOneLine) {
  const Installed game;
  // A pack whose archive is a folder, in the player's voices.
  const fs::path broken = game.appdata / "Zindrel" / "voices" / "broken";
  fs::create_directories(broken / "sounds.dat");
  const struct {
    std::wstring args;
    std::string line;
  } cases[] = {
      {L"--voice nothere",
       "voice pack \"nothere\" (from --voice) not found in " +
           utf8(game.appdata / "Zindrel" / "voices" / "nothere") + " or " +
           utf8(game.folder / "voices" / "nothere") +
           "; zindrel --list-voices shows the voices there are"},
      {L"--voice broken",
       "voice pack \"broken\" (" + utf8(broken) +
           ") cannot be played: " + utf8(broken / "sounds.dat") +
           ": cannot open the sound archive: is a folder, not a file"},
  };
  for (const auto& c : cases) {
    const Ran ran = run(game.folder / "zindrel.exe", c.args, game.appdata);
    EXPECT_EQ(ran.status, 1u);
    EXPECT_EQ(ran.err, "zindrel: " + c.line + "\r\n");
    EXPECT_EQ(ran.out, "");
  }
}

// The exit status of `process` once it has ended, which it is given 20 s
// to do; nothing if it had to be ended. Closes the handle.
std::optional<DWORD> end_of(HANDLE process) {
  std::optional<DWORD> status;
  if (WaitForSingleObject(process, 20000) == WAIT_OBJECT_0) {
    DWORD code = 1;
    GetExitCodeProcess(process, &code);
    status = code;
  } else {
    TerminateProcess(process, 1);
  }
  CloseHandle(process);
  return status;
}

// A window of the process `pid` of the class `class_name`, or null.
HWND window_of(DWORD pid, const wchar_t* class_name) {
  struct Search {
    DWORD pid;
    const wchar_t* name;
    HWND found = nullptr;
  } search{pid, class_name};
  EnumWindows(
      [](HWND window, LPARAM param) -> BOOL {
        auto* s = reinterpret_cast<Search*>(param);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        wchar_t name[32] = L"";
        GetClassNameW(window, name, 32);
        if (owner != s->pid || std::wstring(name) != s->name) return TRUE;
        s->found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Started as a shortcut starts it, with no console and no standard
// handles (the test has no console of its own for it to attach to), the
// launcher answers each option in a dialog, which it waits on, and ends
// with 0 once the player closes it.
TEST(WindowsLauncher, FromAShortcutTheOptionsAnswerInADialog) {
  const Installed game;
  SetEnvironmentVariableW(L"APPDATA", game.appdata.c_str());
  const fs::path program = game.folder / "zindrel.exe";
  const struct {
    const wchar_t* option;
    std::string says;
  } cases[] = {
      {L"--version", "zindrel "},
      {L"--help", "Without --voice, %ZINDREL_VOICE%\n"},
      {L"--list-voices", "mine\t" + utf8(game.mine) + "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(utf8(c.option));
    std::wstring command = L"\"" + program.wstring() + L"\" " + c.option;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION launcher{};
    ASSERT_TRUE(CreateProcessW(program.c_str(), command.data(), nullptr,
                               nullptr, FALSE, DETACHED_PROCESS, nullptr,
                               nullptr, &startup, &launcher));
    CloseHandle(launcher.hThread);
    // The dialog is looked for until it is shown, its message in place in
    // the message's own control (as every message box has it).
    HWND dialog = nullptr;
    std::wstring text;
    for (int tries = 0; text.empty() && tries < 300; ++tries) {
      if (WaitForSingleObject(launcher.hProcess, 100) == WAIT_OBJECT_0) break;
      dialog = window_of(launcher.dwProcessId, L"#32770");
      if (dialog == nullptr || !IsWindowVisible(dialog)) continue;
      text.resize(4096);
      text.resize(static_cast<std::size_t>(GetDlgItemTextW(
          dialog, 0xFFFF, text.data(), static_cast<int>(text.size()))));
    }
    if (dialog != nullptr) PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    const std::optional<DWORD> status = end_of(launcher.hProcess);
    ASSERT_NE(dialog, nullptr) << "no dialog";
    EXPECT_NE(zindrel::narrow(text).find(c.says), std::string::npos)
        << zindrel::narrow(text);
    EXPECT_EQ(status, 0u);
  }
}

// SDL's window, of the process `pid`, once it is open.
HWND game_window(DWORD pid) { return window_of(pid, L"SDL_app"); }

// The game's process among the launcher's children, once it is started.
DWORD child_of(DWORD parent) {
  HANDLE all = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  DWORD found = 0;
  for (BOOL more = Process32FirstW(all, &entry); more && found == 0;
       more = Process32NextW(all, &entry)) {
    if (entry.th32ParentProcessID == parent) found = entry.th32ProcessID;
  }
  CloseHandle(all);
  return found;
}

TEST(WindowsLauncher, PlaysAPackMissingFilesFromAPrivateFolderRemovedAtTheEnd) {
  const Installed game;
  SetEnvironmentVariableW(L"APPDATA", game.appdata.c_str());
  SetEnvironmentVariableW(L"SDL_VIDEODRIVER", L"windib");  // a window to close
  const fs::path program = game.folder / "zindrel.exe";
  std::wstring command = L"\"" + program.wstring() + L"\" --voice mine";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION launcher{};
  ASSERT_TRUE(CreateProcessW(program.c_str(), command.data(), nullptr, nullptr,
                             FALSE, 0, nullptr, nullptr, &startup, &launcher));
  CloseHandle(launcher.hThread);
  // The game takes a moment to start under Wine; it is looked for until it
  // has a window, or the launcher ends.
  HWND window = nullptr;
  for (int tries = 0; window == nullptr && tries < 300; ++tries) {
    if (WaitForSingleObject(launcher.hProcess, 100) == WAIT_OBJECT_0) break;
    if (const DWORD pid = child_of(launcher.dwProcessId))
      window = game_window(pid);
  }
  const fs::path folder =
      fs::temp_directory_path() /
      ("zindrel-" + std::to_string(launcher.dwProcessId) + "-0");
  if (window != nullptr) {
    for (const char* name : {"sounds.dat", "countdown.ogg", "readme.txt"}) {
      EXPECT_TRUE(fs::is_regular_file(folder / name)) << name;
    }
    EXPECT_EQ(fs::file_size(folder / "readme.txt"),
              fs::file_size(game.folder / "readme.txt"));
    PostMessageW(window, WM_CLOSE, 0, 0);
  }
  const std::optional<DWORD> status = end_of(launcher.hProcess);
  SetEnvironmentVariableW(L"SDL_VIDEODRIVER", L"dummy");
  ASSERT_NE(window, nullptr) << "the game's window never opened";
  EXPECT_EQ(status, 0u);
  EXPECT_FALSE(fs::exists(folder));
}

}  // namespace
}  // namespace zindrel
