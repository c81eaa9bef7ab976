// wording.cpp: reading the wording table.
#include "tools/wording.h"

namespace zindrel {
namespace {

// The columns after the kind of every row of `table`: the words, then the
// words as heard (empty when the row has none).
template <typename Row>
void each_row(std::string_view table, Row row) {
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
    std::string_view rest = line.substr(tab2 + 1);
    const std::size_t tab3 = rest.find('\t');
    const std::string_view words = rest.substr(0, tab3);
    rest = tab3 == std::string_view::npos ? std::string_view()
                                          : rest.substr(tab3 + 1);
    // Columns after the words as heard, if a table has any, are not words.
    row(line.substr(0, tab1), words, rest.substr(0, rest.find('\t')));
  }
}

}  // namespace

Wording read_wording(std::string_view table) {
  Wording words;
  each_row(table, [&words](std::string_view name, std::string_view said,
                           std::string_view) { words.emplace(name, said); });
  return words;
}

Wording read_heard(std::string_view table) {
  Wording heard;
  each_row(table, [&heard](std::string_view name, std::string_view said,
                           std::string_view as_heard) {
    heard.emplace(name, as_heard.empty() ? said : as_heard);
  });
  return heard;
}

}  // namespace zindrel
