// wording.cpp: reading the wording table.
#include "tools/wording.h"

namespace zindrel {

Wording read_wording(std::string_view table) {
  Wording words;
  while (!table.empty()) {
    const std::size_t end = table.find('\n');
    std::string_view line = table.substr(0, end);
    table.remove_prefix(end == std::string_view::npos ? table.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    const std::size_t tab1 = line.find('\t');
    const std::size_t tab2 =
        tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
    if (tab2 == std::string_view::npos) continue;
    const std::string_view kind = line.substr(tab1 + 1, tab2 - tab1 - 1);
    if (tab1 == 0 || (kind != "speech" && kind != "mix")) continue;
    // Columns after the words, if a table has any, are not words.
    const std::string_view rest = line.substr(tab2 + 1);
    words.emplace(line.substr(0, tab1), rest.substr(0, rest.find('\t')));
  }
  return words;
}

}  // namespace zindrel
