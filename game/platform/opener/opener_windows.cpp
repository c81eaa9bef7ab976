// opener_windows.cpp: the desktop's opener on Windows, the shell's "open"
// verb, which starts whatever program the player has chosen for the file's
// kind (Notepad, unless they chose otherwise) and does not wait for it.
#include "game/platform/opener/opener.h"

#include <windows.h>
#include <objbase.h>
#include <shellapi.h>

#include "game/core/error.h"
#include "game/core/regular_file.h"
#include "game/core/windows_text.h"

namespace zindrel {
namespace {

// The shell wants COM on the calling thread; it is set up for the call
// alone unless the thread had it already.
struct Com {
  HRESULT started = CoInitializeEx(
      nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  ~Com() {
    if (SUCCEEDED(started)) CoUninitialize();
  }
};

std::string shell_reason(DWORD err) {
  if (err == ERROR_NO_ASSOCIATION) {
    return "no program is chosen to open files of its kind";
  }
  return system_message(err);
}

}  // namespace

void open_with_desktop(const std::string& path) {
  try {
    open_regular_file(path);  // and closed again: the viewer reads it
  } catch (const Error& e) {
    throw Error(path + ": cannot open the document: " + e.what());
  }
  // A full path: the shell would otherwise look for a relative one in
  // folders other than the game's own.
  const std::wstring name = wide(path);
  const DWORD n = GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
  std::wstring full(n, L'\0');
  if (n == 0 || GetFullPathNameW(name.c_str(), n, full.data(), nullptr) >= n) {
    throw Error(path + ": cannot open the document: " +
                system_message(GetLastError()));
  }
  full.resize(wcslen(full.c_str()));
  const Com com;
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  // No dialog of the shell's own: the game says what failed, in its line.
  info.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
  info.lpVerb = L"open";
  info.lpFile = full.c_str();
  info.nShow = SW_SHOWNORMAL;
  if (!ShellExecuteExW(&info)) {
    throw Error("cannot open " + path + " with the program chosen for it: " +
                shell_reason(GetLastError()));
  }
}

}  // namespace zindrel
