// near_name.cpp: the optimal string alignment distance, over recordings'
// names.
#include "tools/near_name.h"

#include <algorithm>
#include <utility>

namespace zindrel {
namespace {

std::size_t distance(std::string_view a, std::string_view b) {
  const std::size_t n = a.size(), m = b.size();
  std::vector<std::vector<std::size_t>> d(n + 1,
                                          std::vector<std::size_t>(m + 1));
  for (std::size_t i = 0; i <= n; ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= m; ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= n; ++i) {
    for (std::size_t j = 1; j <= m; ++j) {
      const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
      d[i][j] = std::min(
          {d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
  }
  return d[n][m];
}

}  // namespace

std::vector<std::string> near_names(
    std::string_view name, const std::vector<std::string>& candidates) {
  const std::size_t most = name.size() >= 5 ? 2 : 1;
  std::vector<std::pair<std::size_t, std::string>> near;
  for (const std::string& c : candidates) {
    const std::size_t d = distance(name, c);
    if (d <= most && d > 0) near.emplace_back(d, c);
  }
  std::stable_sort(near.begin(), near.end(), [](const auto& x, const auto& y) {
    return x.first < y.first;
  });
  std::vector<std::string> names;
  for (const auto& [d, c] : near) {
    if (names.size() == 2 || d > near.front().first) break;
    names.push_back(c);
  }
  return names;
}

}  // namespace zindrel
