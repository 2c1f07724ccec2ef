// The tiles search against the model of tests/reference: first the model
// against the outcomes worked out by hand, then the built program on a
// table of boards: every board it shows (each move made and taken back),
// its exit status and its report, all as the model has them.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "reference/tiles_search.h"
#include "run_program.h"
#include "temp_dir.h"

namespace {

reference::Board FromText(const std::string& cells) {
  reference::Board b{};
  for (std::size_t k = 0; k < 9; k++) b[k] = cells[k] - '0';
  return b;
}

std::string ToText(const reference::Board& b) {
  std::string s;
  for (int v : b) s += static_cast<char>('0' + v);
  return s;
}

std::vector<int> Tiles(const std::vector<reference::Move>& path) {
  std::vector<int> t;
  for (const reference::Move& m : path) t.push_back(m.tile);
  return t;
}

TEST(TilesModel, TheOutcomesWorkedOutByHand) {
  struct {
    const char* board;
    bool solved;
    std::vector<int> tiles;
    long moves;  // -1: not worked out
  } cases[] = {
      {"123456708", true, {7, 4, 5, 2, 3, 6, 2, 3, 6, 2, 3, 6, 2, 3, 6, 5, 4, 7, 8}, -1},
      // The goal is not seen before a move is made.
      {"123456780", true, {8, 7, 4, 5, 2, 3, 6, 2, 3, 6, 2, 3, 6, 2, 3, 6, 5, 4, 7, 8}, -1},
      {"234105678", false, {}, 0},  // tile 1 may not move right first
      {"134026578", false, {}, 0},  // nor down
      {"123456870", false, {}, 43533},  // the whole pruned tree
  };
  for (const auto& c : cases) {
    reference::TilesSearch s = reference::RunTiles(FromText(c.board), 1L << 40);
    EXPECT_EQ(s.solved, c.solved) << c.board;
    EXPECT_FALSE(s.cut) << c.board;
    EXPECT_EQ(Tiles(s.path), c.tiles) << c.board;
    if (c.moves >= 0) {
      EXPECT_EQ(s.moves, c.moves) << c.board;
    }
  }
}

// The boards of the transcript, as nine digits each, and what follows.
std::vector<std::string> Shown(const std::string& out, std::string& tail) {
  std::vector<std::string> boards;
  std::size_t p = 0;
  for (;;) {
    std::string cells;
    std::size_t q = p;
    for (int row = 0; row < 3 && out.compare(q, 2, "\r\n") == 0; row++) {
      q += 2;
      for (int col = 0; col < 3 && q + 1 < out.size() && out[q] >= '0' && out[q] <= '8' && out[q + 1] == ' ';
           col++, q += 2)
        cells += out[q];
    }
    if (cells.size() != 9) break;
    boards.push_back(cells);
    p = q;
  }
  tail = out.substr(p);
  return boards;
}

// Boards the model searches in at most kBudget moves: the ones above, the
// goal walked from by the empty cell, and shuffled arrangements.
constexpr long kBudget = 50000;

std::vector<reference::Board> Boards() {
  std::vector<reference::Board> boards;
  for (const char* b : {"123456708", "123456780", "234105678", "134026578", "123456870"})
    boards.push_back(FromText(b));
  std::mt19937 random(14);
  while (boards.size() < 40) {
    reference::Board b = {1, 2, 3, 4, 5, 6, 7, 8, 0};
    if (boards.size() % 4 == 3) {
      std::shuffle(b.begin(), b.end(), random);
    } else {
      int e = 8, steps = static_cast<int>(random() % 24);
      for (int k = 0; k < steps; k++) {
        const int step[4] = {-1, -3, 1, 3};
        int c = e + step[random() % 4];
        if (c < 0 || c > 8 || (c / 3 != e / 3 && c % 3 != e % 3)) continue;
        std::swap(b[static_cast<std::size_t>(c)], b[static_cast<std::size_t>(e)]);
        e = c;
      }
    }
    if (!reference::RunTiles(b, kBudget).cut) boards.push_back(b);
  }
  return boards;
}

std::string File(const reference::Board& b) {
  std::string s = "3 3";
  for (int v : b) s += " " + std::to_string(v);
  return s + "\n";
}

TEST(TilesSearch, TheProgramSearchesAsTheModelDoes) {
  const std::string prompt = "!\n Press a key...";
  for (const reference::Board& board : Boards()) {
    SCOPED_TRACE(ToText(board));
    std::vector<reference::Board> shown;
    reference::TilesSearch model = reference::RunTiles(board, kBudget, &shown);
    TempDir dir;
    dir.Write("board.txt", File(board));
    RunResult r = RunProgram("tiles", {.args = {"board.txt"}, .dir = dir.path()});
    std::string tail;
    std::vector<std::string> got = Shown(r.out, tail), want;
    for (const reference::Board& b : shown) want.push_back(ToText(b));
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t k = 0; k < want.size(); k++) ASSERT_EQ(got[k], want[k]) << "board " << k << " shown";
    if (model.solved) {
      EXPECT_EQ(r.status, 0);
      EXPECT_EQ(tail, "\n See the TILES.TXT\n OK" + prompt);
      std::string report = "1 2 3 \r\n4 5 6 \r\n7 8 0 \r\n";
      for (int t : Tiles(model.path)) report += "\r\n " + std::to_string(t);
      EXPECT_EQ(dir.Read("tiles.txt"), report);
    } else {
      EXPECT_EQ(r.status, 6);
      EXPECT_EQ(tail, "\n There is no solution for this search deep; Increase SIZE in program!" + prompt);
      EXPECT_FALSE(dir.Exists("tiles.txt"));
    }
  }
}

}  // namespace
