#include "reference/tiles_search.h"

#include <algorithm>
#include <utility>

namespace reference {

namespace {

constexpr Board kGoal = {1, 2, 3, 4, 5, 6, 7, 8, 0};

int Empty(const Board& b) { return static_cast<int>(std::find(b.begin(), b.end(), 0) - b.begin()); }

// Up to four cells in order.
struct Cells {
  std::array<int, 4> cell{};
  std::size_t n = 0;
  void Add(int c) { cell[n++] = c; }
};

// The neighbours of cell e in the order left, up, right, down.
Cells Around(int e) {
  Cells cells;
  if (e % 3 > 0) cells.Add(e - 1);
  if (e / 3 > 0) cells.Add(e - 3);
  if (e % 3 < 2) cells.Add(e + 1);
  if (e / 3 < 2) cells.Add(e + 3);
  return cells;
}

struct Level {
  Cells next;  // the cells to move from, in order
  std::size_t at = 0;
  int left_empty;         // the cell this level's tile left, empty after the move
  int came_to;            // the cell it went to
};

}  // namespace

int FirstCell(const Board& start) { return Around(Empty(start)).cell[0]; }

TilesSearch RunTiles(const Board& start, long budget, std::vector<Board>* shown) {
  TilesSearch r;
  Board b = start;
  std::vector<Level> stack;
  auto show = [&] {
    if (shown != nullptr) shown->push_back(b);
  };
  show();

  // Makes the move of the tile in cell from, unless pruned; true when made.
  auto move = [&](int from) {
    int tile = b[static_cast<std::size_t>(from)], to = Empty(b);
    if (std::find(r.path.begin(), r.path.end(), Move{tile, from}) != r.path.end()) return false;
    // Tile 1 goes up (to a smaller row) or left (a smaller column) only.
    if (tile == 1 && (to / 3 > from / 3 || to % 3 > from % 3)) return false;
    std::swap(b[static_cast<std::size_t>(from)], b[static_cast<std::size_t>(to)]);
    if (r.path.size() == r.log.size())
      r.log.push_back({tile, from});
    else
      r.log[r.path.size()] = {tile, from};
    r.path.push_back({tile, from});
    r.moves++;
    show();
    Cells around = Around(from), next;
    for (std::size_t k = 0; k < around.n; k++)
      if (around.cell[k] != to) next.Add(around.cell[k]);
    stack.push_back({next, 0, from, to});
    return true;
  };

  move(FirstCell(start));
  while (!stack.empty()) {
    if (stack.back().at == 0 && b[8] == 0 && b == kGoal) {  // cheapest tests first
      r.solved = true;
      return r;
    }
    if (r.moves > budget) {
      r.cut = true;
      return r;
    }
    Level& top = stack.back();
    if (top.at < top.next.n) {
      int from = top.next.cell[top.at++];
      move(from);
      continue;
    }
    std::swap(b[static_cast<std::size_t>(top.left_empty)], b[static_cast<std::size_t>(top.came_to)]);
    r.path.pop_back();
    stack.pop_back();
    show();
  }
  return r;
}

}  // namespace reference
