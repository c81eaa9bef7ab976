// windows_text.cpp: the game's UTF-8 and Windows' UTF-16, and the system's
// error messages.
#include "game/core/windows_text.h"

#include <windows.h>

#include "game/core/error.h"
#include "game/core/utf16.h"

namespace zindrel {

// wchar_t is one UTF-16 unit on Windows; the copies change no value.
static_assert(sizeof(wchar_t) == sizeof(char16_t));

std::wstring wide(std::string_view utf8) {
  const std::u16string units = utf16_from_utf8(utf8);
  return std::wstring(units.begin(), units.end());
}

std::string narrow(std::wstring_view utf16) {
  return utf8_from_utf16(std::u16string(utf16.begin(), utf16.end()));
}

std::string system_message(unsigned long error) {
  wchar_t* text = nullptr;
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
          FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring message(text != nullptr ? text : L"", n);
  LocalFree(text);
  // Some messages name what failed as "%1", which the system fills in only
  // when asked with that name; the game's line names it already.
  for (std::size_t at; (at = message.find(L"%1")) != std::wstring::npos;) {
    message.replace(at, 2, L"it");
  }
  // The system's messages end in ".\r\n"; the game's line goes on after it.
  while (!message.empty() && (message.back() == L'\n' ||
                              message.back() == L'\r' || message.back() == L'.' ||
                              message.back() == L' ')) {
    message.pop_back();
  }
  try {
    if (!message.empty()) return narrow(message);
  } catch (const Error&) {
  }
  return "Windows error " + std::to_string(error);
}

}  // namespace zindrel
