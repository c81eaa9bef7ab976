// text_windows.cpp: the game's UTF-8 and Windows' UTF-16, and the system's
// error messages.
#include "game/core/text_windows.h"

#include <windows.h>

#include "game/core/error.h"

namespace zindrel {

// The system converts, and refuses what is not text rather than putting
// U+FFFD in its place: a name changed so would open some other file.
std::wstring wide(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                                    size, nullptr, 0);
  if (n == 0) throw Error("not valid UTF-8 text");
  std::wstring text(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size,
                      text.data(), n);
  return text;
}

// Windows lets a name hold half a surrogate pair; no UTF-8 can say it.
std::string narrow(std::wstring_view utf16) {
  if (utf16.empty()) return {};
  const int size = static_cast<int>(utf16.size());
  const int n = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, utf16.data(),
                                    size, nullptr, 0, nullptr, nullptr);
  if (n == 0) throw Error("not valid text: half a surrogate pair");
  std::string text(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, utf16.data(), size,
                      text.data(), n, nullptr, nullptr);
  return text;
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
  while (!message.empty() &&
         (message.back() == L'\n' || message.back() == L'\r' ||
          message.back() == L'.' || message.back() == L' ')) {
    message.pop_back();
  }
  try {
    if (!message.empty()) return narrow(message);
  } catch (const Error&) {
  }
  return "Windows error " + std::to_string(error);
}

}  // namespace zindrel
