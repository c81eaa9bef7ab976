// utf16.h: the game's UTF-8 text as the UTF-16 that Windows names files in.
//
// Inside the game every file name and message is UTF-8. Windows takes and
// gives names in UTF-16 through its wide-character calls, so names cross
// over at the platform's edge, and only there. The conversion is strict:
// a name that is not valid text is refused, never guessed at, so that the
// game never opens a file other than the one it was given.
#pragma once

#include <string>
#include <string_view>

namespace zindrel {

// `text` in UTF-16. Throws Error saying what is wrong with the bytes (cut
// short, overlong, a surrogate or a value past U+10FFFF) and at which byte.
std::u16string utf16_from_utf8(std::string_view text);

// `text` in UTF-8. Throws Error if it holds half a surrogate pair, which no
// text can hold; Windows lets such names be made, the game cannot say them.
std::string utf8_from_utf16(std::u16string_view text);

}  // namespace zindrel
