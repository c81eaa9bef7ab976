// system_windows.cpp: the launcher's questions to Windows, through the
// wide-character calls, so that a player's folder named in any script works.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "game/core/error.h"
#include "game/core/text_windows.h"
#include "launcher/system.h"

namespace zindrel::launcher {
namespace {

// True once connect_output has found that standard output reaches a
// console, a pipe or a file.
bool output_reaches = false;

// True when standard error goes to a pipe or a file, that is, to a program
// or a log that someone reads; a console or nothing at all is the player's.
bool error_is_read() {
  const HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
  if (err == nullptr || err == INVALID_HANDLE_VALUE) return false;
  const DWORD type = GetFileType(err);
  return type == FILE_TYPE_PIPE || type == FILE_TYPE_DISK;
}

// For the dialog, which must say something even of a line that is not
// valid text: such bytes become '?'.
std::wstring shown(const std::string& message) {
  try {
    return wide(message);
  } catch (const Error&) {
    std::string plain = message;
    for (char& c : plain) {
      if (static_cast<unsigned char>(c) >= 0x80) c = '?';
    }
    return wide(plain);
  }
}

}  // namespace

std::optional<std::string> environment(const char* name) {
  const std::wstring key = wide(name);
  const DWORD n = GetEnvironmentVariableW(key.c_str(), nullptr, 0);
  if (n == 0) return std::nullopt;
  std::wstring value(n, L'\0');
  const DWORD got = GetEnvironmentVariableW(key.c_str(), value.data(), n);
  if (got == 0 || got >= n) return std::nullopt;
  value.resize(got);
  return narrow(value);
}

fs::path own_folder() {
  // The length of the name is not known beforehand: the buffer grows until
  // the whole name fits.
  std::wstring name(MAX_PATH, L'\0');
  while (true) {
    const DWORD n = GetModuleFileNameW(nullptr, name.data(),
                                       static_cast<DWORD>(name.size()));
    if (n == 0) {
      throw Error("cannot find the launcher's own file: " +
                  system_message(GetLastError()));
    }
    if (n < name.size()) {
      name.resize(n);
      return fs::path(name).parent_path();
    }
    name.resize(name.size() * 2);
  }
}

namespace {

// `folder_name` in Zindrel's folder in the one that the environment variable
// `name` names, when that is set and absolute.
std::optional<fs::path> below(const char* name, const wchar_t* folder_name) {
  const auto folder = environment(name);
  if (!folder) return std::nullopt;
  const fs::path path(wide(*folder));
  if (!path.is_absolute()) return std::nullopt;
  return path / L"Zindrel" / folder_name;
}

}  // namespace

std::optional<fs::path> player_voices() { return below("APPDATA", L"voices"); }

const char* const kPlayerVoicesHelp = "%APPDATA%\\Zindrel\\voices\\NAME";
const char* const kVoiceVariableHelp = "%ZINDREL_VOICE%";

std::optional<fs::path> player_cache() {
  return below("LOCALAPPDATA", L"cache");
}

unsigned long process_id() { return GetCurrentProcessId(); }

std::optional<std::string> file_stamp(const fs::path& file) {
  std::error_code error;
  const std::uintmax_t size = fs::file_size(file, error);
  if (error) return std::nullopt;
  const auto time = fs::last_write_time(file, error);
  if (error) return std::nullopt;
  return std::to_string(size) + " " +
         std::to_string(time.time_since_epoch().count());
}

void connect_output() {
  const auto nowhere = [](DWORD which) {
    const HANDLE handle = GetStdHandle(which);
    return handle == nullptr || handle == INVALID_HANDLE_VALUE ||
           GetFileType(handle) == FILE_TYPE_UNKNOWN;
  };
  const bool out = nowhere(STD_OUTPUT_HANDLE), err = nowhere(STD_ERROR_HANDLE);
  output_reaches = !out;
  if (!(out || err) || !AttachConsole(ATTACH_PARENT_PROCESS)) return;
  output_reaches = true;
  if (out) (void)!std::freopen("CONOUT$", "w", stdout);
  if (err) (void)!std::freopen("CONOUT$", "w", stderr);
  SetConsoleOutputCP(CP_UTF8);  // the launcher writes UTF-8
}

void tell(const std::string& text) {
  std::fputs(text.c_str(), stdout);
  std::fflush(stdout);
  if (output_reaches) return;
  // Started from a shortcut: a dialog, which screen readers read out.
  MessageBoxW(nullptr, shown(text).c_str(), L"Zindrel",
              MB_OK | MB_ICONINFORMATION | MB_SETFOREGROUND);
}

void report_fatal(const std::string& message) {
  std::fprintf(stderr, "zindrel: %s\n", message.c_str());
  std::fflush(stderr);
  if (error_is_read()) return;
  // Started from a shortcut, nobody sees that line: a dialog, which screen
  // readers read out, says it too.
  MessageBoxW(nullptr, shown(message).c_str(), L"Zindrel",
              MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

}  // namespace zindrel::launcher
