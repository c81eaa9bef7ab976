// near_name.h: the recording a misspelt file name was probably meant to be.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zindrel {

// The names among `candidates` ("thisislevel") closest to `name`
// ("thisislevle"), counting a letter added, dropped, changed or two
// swapped as one step: those one step away, or two for names of five
// letters or more; nearest first, at most two. Empty when none is that
// near.
std::vector<std::string> near_names(std::string_view name,
                                    const std::vector<std::string>& candidates);

}  // namespace zindrel
