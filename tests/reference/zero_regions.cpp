/*
 * Counts regions by flood fill with a stack of its own, so a large region cannot exhaust the call
 * stack.
 */
#include "reference/zero_regions.h"

#include <utility>

namespace reference {

int ZeroRegions(const std::vector<std::vector<int>>& m) {
  // A matrix without rows has no m[0] to ask for its width; it counts 0 regions.
  int r = static_cast<int>(m.size()), c = r == 0 ? 0 : static_cast<int>(m[0].size()), n = 0;
  std::vector<std::vector<bool>> seen(r, std::vector<bool>(c));
  for (int i = 0; i < r; i++)
    for (int j = 0; j < c; j++) {
      if (m[i][j] != 0 || seen[i][j]) continue;
      n++;
      std::vector<std::pair<int, int>> todo{{i, j}};
      seen[i][j] = true;
      while (!todo.empty()) {
        auto [y, x] = todo.back();
        todo.pop_back();
        for (int dy = -1; dy <= 1; dy++)
          for (int dx = -1; dx <= 1; dx++) {
            int v = y + dy, u = x + dx;
            if (v < 0 || v >= r || u < 0 || u >= c || m[v][u] != 0 || seen[v][u]) continue;
            seen[v][u] = true;
            todo.push_back({v, u});
          }
      }
    }
  return n;
}

}  // namespace reference
