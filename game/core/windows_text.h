// windows_text.h: text across the edge to Windows' wide-character calls.
#pragma once

#include <string>
#include <string_view>

namespace zindrel {

// The game's UTF-8 as the UTF-16 the wide calls take, and back. Throw Error
// as utf16_from_utf8 and utf8_from_utf16 do.
std::wstring wide(std::string_view utf8);
std::string narrow(std::wstring_view utf16);

// The system's own sentence for the error code `error` (GetLastError()),
// in UTF-8 and without the final full stop, for the game's one line.
std::string system_message(unsigned long error);

}  // namespace zindrel
