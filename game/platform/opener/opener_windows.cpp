// opener_windows.cpp: the desktop's opener on Windows, the shell's "open"
// verb, which starts whatever program the player has chosen for the file's
// kind and does not wait for it; Notepad where none is chosen.
// windows.h first: the headers after it build on its types.
#include <windows.h>

#include <objbase.h>
#include <shellapi.h>
#include <shlwapi.h>

#include <filesystem>

#include "game/core/error.h"
#include "game/core/text_windows.h"
#include "game/platform/opener/document.h"
#include "game/platform/opener/opener.h"

namespace zindrel {
namespace {

namespace fs = std::filesystem;

// The shell wants COM on the calling thread; it is set up for the call
// alone unless the thread had it already.
struct Com {
  HRESULT started = CoInitializeEx(
      nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  ~Com() {
    if (SUCCEEDED(started)) CoUninitialize();
  }
};

// True if a program is chosen to open files named `*extension`.
bool chosen_for(const wchar_t* extension) {
  DWORD n = 0;
  return AssocQueryStringW(ASSOCF_NOTRUNCATE, ASSOCSTR_COMMAND, extension,
                           L"open", nullptr, &n) == S_FALSE &&
         n > 0;
}

// Notepad, which every Windows has, from the system's own folder.
std::wstring notepad() {
  wchar_t folder[MAX_PATH] = L"";
  const UINT n = GetSystemDirectoryW(folder, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return L"notepad.exe";
  return std::wstring(folder) + L"\\notepad.exe";
}

std::string shell_reason(DWORD err) {
  if (err == ERROR_NO_ASSOCIATION) {
    return "no program is chosen to open files of its kind";
  }
  return system_message(err);
}

}  // namespace

void open_with_desktop(const std::string& path) {
  check_document(path);
  // A full path: the shell would otherwise look for a relative one in
  // folders other than the game's own.
  const std::wstring name = wide(path);
  const DWORD n = GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
  std::wstring full(n, L'\0');
  if (n == 0 || GetFullPathNameW(name.c_str(), n, full.data(), nullptr) >= n) {
    throw Error(
        path + ": cannot open the document: " + system_message(GetLastError()));
  }
  full.resize(wcslen(full.c_str()));
  // The program is the one chosen for the file's kind, said by its
  // extension, whatever the file holds: a document is never run as a
  // program, even where the system has nothing chosen for its kind.
  const std::wstring extension = fs::path(full).extension().wstring();
  const Com com;
  const bool chosen = !extension.empty() && chosen_for(extension.c_str());
  const std::wstring quoted = L"\"" + full + L"\"";
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  // No dialog of the shell's own: the game says what failed, in its line.
  info.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
  info.nShow = SW_SHOWNORMAL;
  const std::wstring editor = notepad();
  if (chosen) {
    info.fMask |= SEE_MASK_CLASSNAME;
    info.lpClass = extension.c_str();
    info.lpVerb = L"open";
    info.lpFile = full.c_str();
  } else {
    info.lpFile = editor.c_str();
    info.lpParameters = quoted.c_str();
  }
  if (!ShellExecuteExW(&info)) {
    throw Error("cannot open " + path + " with " +
                (chosen ? "the program chosen for it" : "Notepad") + ": " +
                shell_reason(GetLastError()));
  }
}

}  // namespace zindrel
