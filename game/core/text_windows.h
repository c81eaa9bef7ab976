// text_windows.h: text across the edge to Windows' wide-character calls.
#pragma once

#include <string>
#include <string_view>

namespace zindrel {

// The game's UTF-8 as the UTF-16 the wide calls take, and back, converted
// by the system. Throw Error on bytes that are not UTF-8 (cut short,
// overlong, a surrogate, past U+10FFFF) and on half a surrogate pair.
std::wstring wide(std::string_view utf8);
std::string narrow(std::wstring_view utf16);

// The system's own sentence for the error code `error` (GetLastError()),
// in UTF-8 and without the final full stop, for the game's one line.
std::string system_message(unsigned long error);

}  // namespace zindrel
