// voice_name.h: what a voice pack may be named, and why a name cannot be.
#pragma once

#include <string>
#include <string_view>

namespace zindrel::launcher {

// Why `name` cannot name a voice pack, with what to do instead; "" when it
// can. A voice name is one folder's name in UTF-8: letters of any alphabet,
// digits, marks, '.', '-' and '_', not starting with '.'. Refused are
// spaces, path separators and what looks like one, ".." and hidden names,
// control and invisible characters, text that is not UTF-8, and anything
// else that could make the folder another than the one named.
std::string voice_name_fault(std::string_view name);

}  // namespace zindrel::launcher
