// wording.h: the wording table, which says what each spoken recording says.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace zindrel {

// The words each recording says, by base name ("play" -> "Play").
using Wording = std::map<std::string, std::string, std::less<>>;

// Reads a wording table: one recording a line, as base name, kind ("speech"
// for a voice alone, "mix" for a voice mixed into music) and words,
// separated by tabs, and optionally a fourth column: the words as a player
// hears them ("d"), where the words are spelled for the speech engine
// ("dee"). Blank lines and lines starting with '#' (comments, and the
// table's settings for the voice) are passed over; any other line that is
// not such a row throws Error saying which line and why (columns separated
// by spaces, a kind other than speech or mix).
Wording read_wording(std::string_view table);

// The words as a player hears them, by base name: the fourth column of a
// row, or its words where it has none.
Wording read_heard(std::string_view table);

// The table the tool was built with: the game's own wording.
std::string_view shipped_wording();

}  // namespace zindrel
