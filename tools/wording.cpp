// wording.cpp: reading the wording table.
#include "tools/wording.h"

#include "game/core/error.h"

namespace zindrel {
namespace {

// The columns after the kind of every row of `table`: the words, then the
// words as heard (empty when the row has none).
template <typename Row>
void each_row(std::string_view table, Row row) {
  for (int number = 1; !table.empty(); ++number) {
    const std::size_t end = table.find('\n');
    std::string_view line = table.substr(0, end);
    table.remove_prefix(end == std::string_view::npos ? table.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.find_first_not_of(" \t") == std::string_view::npos ||
        line.front() == '#') {
      continue;
    }
    const std::string at = "line " + std::to_string(number) + ": ";
    const std::size_t tab1 = line.find('\t');
    const std::size_t tab2 =
        tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
    if (tab2 == std::string_view::npos || tab1 == 0) {
      throw Error(at +
                  (tab1 == std::string_view::npos &&
                           line.find(' ') != std::string_view::npos
                       ? "its columns are not separated by tabs (spaces, "
                         "perhaps): "
                       : "") +
                  "a row is a recording's name, its kind (speech or mix) and "
                  "its words, separated by one tab each");
    }
    const std::string_view kind = line.substr(tab1 + 1, tab2 - tab1 - 1);
    if (kind != "speech" && kind != "mix") {
      throw Error(at + "the kind of " + std::string(line.substr(0, tab1)) +
                  " is \"" + std::string(kind) +
                  "\", where a row's second column is speech or mix");
    }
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
