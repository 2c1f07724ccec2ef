#include "screen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <random>
#include <string>

#include "reference/plain_screen.h"

namespace {

class Model : public ::testing::Test {
 protected:
  textscreen::Screen s{};
  void SetUp() override { textscreen::Reset(s); }
  void Put(const std::string& t) { textscreen::Put(s, t.data(), t.size()); }
  // Columns from and to are both included and counted on the screen, not in the window, so rows
  // can be read across a window's edge.
  std::string Row(int y, int from = 1, int to = textscreen::kCols) {
    std::string r;
    for (int x = from; x <= to; ++x) r += static_cast<char>(textscreen::At(s, x, y).ch);
    return r;
  }
  const textscreen::Cell& At(int x, int y) { return textscreen::At(s, x, y); }
};

TEST_F(Model, StartsBlankInTheTerminalsColours) {
  EXPECT_EQ(At(1, 1), (textscreen::Cell{' ', textscreen::kDefaultColour, textscreen::kDefaultColour}));
  EXPECT_EQ(At(80, 25), At(1, 1));
  EXPECT_EQ(s.x, 1);
  EXPECT_EQ(s.y, 1);
}

TEST_F(Model, LineFeedKeepsTheColumnCarriageReturnGoesToTheWindowsEdge) {
  // After ab the cursor is in column 3; the line feed alone leaves it there, so cd takes columns 3
  // and 4.
  Put("ab\ncd\r\nef");
  EXPECT_EQ(Row(1, 1, 4), "ab  ");
  EXPECT_EQ(Row(2, 1, 4), "  cd");
  EXPECT_EQ(Row(3, 1, 4), "ef  ");
}

TEST_F(Model, WritesInTheCurrentColours) {
  textscreen::TextColor(s, 14);
  textscreen::TextBackground(s, 1 + 8);  // only 8 backgrounds
  Put("x");
  EXPECT_EQ(At(1, 1), (textscreen::Cell{'x', 14, 1}));
}

TEST_F(Model, ControlBytesAreCellsLikeAnyOther) {
  Put("\x1b[2J\x07");
  EXPECT_EQ(Row(1, 1, 5), "\x1b[2J\x07");
}

TEST_F(Model, WindowsThatDoNotFitAreIgnored) {
  struct Case {
    int l, t, r, b;
  } bad[] = {{0, 1, 80, 25}, {1, 1, 81, 25}, {1, 1, 80, 26}, {10, 5, 9, 6}, {1, 7, 2, 6}};
  for (const Case& c : bad) {
    textscreen::Window(s, c.l, c.t, c.r, c.b);
    EXPECT_EQ(s.left, 1);
    EXPECT_EQ(s.right, 80);
    EXPECT_EQ(s.top, 1);
    EXPECT_EQ(s.bottom, 25);
  }
}

TEST_F(Model, AWindowMovesTheCursorAndClearsNothing) {
  Put("keep");
  textscreen::Window(s, 3, 3, 78, 23);
  EXPECT_EQ(s.x, 3);
  EXPECT_EQ(s.y, 3);
  EXPECT_EQ(Row(1, 1, 4), "keep");
  textscreen::TextBackground(s, 1);
  textscreen::Clear(s);
  EXPECT_EQ(At(3, 3).bg, 1);
  EXPECT_EQ(At(78, 23).bg, 1);
  EXPECT_EQ(At(2, 3).bg, textscreen::kDefaultColour);
  EXPECT_EQ(At(79, 23).bg, textscreen::kDefaultColour);
  EXPECT_EQ(At(3, 24).bg, textscreen::kDefaultColour);
  EXPECT_EQ(Row(1, 1, 4), "keep");
}

TEST_F(Model, WrapAfterTheLastColumnAndScrollBelowTheLastRow) {
  textscreen::Window(s, 3, 3, 78, 23);
  textscreen::TextBackground(s, 1);
  textscreen::Clear(s);
  // GotoXY counts from the window's corner: 3 + 76 - 1 is column 78 and 3 + 21 - 1 is row 23.
  textscreen::GotoXY(s, 76, 21);  // the work area's bottom-right cell
  Put("Z");
  // Filling the last cell wraps the cursor at once and scrolls, so Z is found one row up, in 22.
  EXPECT_EQ(At(78, 22).ch, 'Z') << "writing the last cell scrolled the window";
  EXPECT_EQ(s.x, 3);
  EXPECT_EQ(s.y, 23);
  EXPECT_EQ(At(78, 23), (textscreen::Cell{' ', textscreen::kDefaultColour, 1}));
  EXPECT_EQ(At(1, 25).bg, textscreen::kDefaultColour) << "nothing outside the window moved";
}

TEST_F(Model, ScrollingMovesOnlyTheWindowAndBlanksInCurrentColours) {
  Put("outside");
  for (int y = 2; y <= 6; ++y) {
    textscreen::GotoXY(s, 1, y);
    // The marks stand in columns 1-2 and 11-12, on both sides of a window that covers columns 3 to
    // 10.
    Put("LL" + std::string(8, ' ') + "RR");
  }
  textscreen::GotoXY(s, 1, 1);
  textscreen::Window(s, 3, 3, 10, 5);
  Put("one\r\ntwo\r\nthree\r\n");
  textscreen::TextBackground(s, 4);
  // The third CR LF has already scrolled "one" out, leaving "two", "three" and a blank row. This
  // feed moves "three" to row 3 and adds row 5 on background 4; row 4 keeps the earlier blank.
  Put("\n");
  EXPECT_EQ(Row(3, 3, 10), "three   ");
  EXPECT_EQ(Row(4, 3, 10), "        ");
  EXPECT_EQ(At(3, 5).bg, 4);
  EXPECT_EQ(Row(1, 1, 7), "outside");
  for (int y = 2; y <= 6; ++y) {
    EXPECT_EQ(Row(y, 1, 2), "LL") << "row " << y;
    EXPECT_EQ(Row(y, 11, 12), "RR") << "row " << y;
  }
}

TEST_F(Model, AStatusBarOf79ColumnsDoesNotScroll) {
  textscreen::GotoXY(s, 1, 25);
  Put(std::string(79, '#') + "\r");
  EXPECT_EQ(Row(25, 1, 79), std::string(79, '#'));
  EXPECT_EQ(At(80, 25).ch, ' ');
  EXPECT_EQ(s.x, 1);
  EXPECT_EQ(s.y, 25);
  // The 79 cells above left the cursor in the last row. Writing 80 fills column 80 too, which
  // wraps and pushes the row up to 24.
  Put(std::string(80, '#'));
  EXPECT_EQ(Row(24, 1, 80), std::string(80, '#')) << "the 80th cell scrolls the screen";
}

TEST_F(Model, GotoOutsideTheWindowIsIgnored) {
  textscreen::Window(s, 3, 3, 78, 23);
  textscreen::GotoXY(s, 5, 2);
  EXPECT_EQ(s.x, 7);  // column 5 and row 2 of the window
  EXPECT_EQ(s.y, 4);
  textscreen::GotoXY(s, 77, 1);
  textscreen::GotoXY(s, 1, 22);
  EXPECT_EQ(s.x, 7);
  EXPECT_EQ(s.y, 4);
}

TEST_F(Model, StandardOutputUsesTheWholeScreenWithCrLf) {
  textscreen::Window(s, 3, 3, 78, 23);
  textscreen::GotoXY(s, 5, 5);
  // Cursor 5, 5 in the window is 7, 7 on the screen. The line feed goes to screen column 1, and
  // the tab after b in column 1 moves to 9.
  textscreen::PutStream(s, "a\nb\tc", 5);
  EXPECT_EQ(At(7, 7).ch, 'a');
  EXPECT_EQ(At(1, 8).ch, 'b');
  EXPECT_EQ(At(9, 8).ch, 'c');
  EXPECT_EQ(s.left, 3) << "the window stays";
}

TEST_F(Model, WindowOutputAfterStandardOutputLeftTheWindowStartsInsideIt) {
  textscreen::Window(s, 3, 3, 10, 5);
  textscreen::PutStream(s, "\r", 1);  // column 1, left of the window
  Put("ab");
  EXPECT_EQ(Row(3, 1, 5), "  ab ");
  textscreen::PutStream(s, "\n\n\n\n\t\t", 6);  // column 17, row 7: right of and below it
  // The position is pulled to the nearest cell of the window, 10, 5. Filling it scrolls, so c ends
  // in row 4.
  Put("c");
  EXPECT_EQ(At(10, 4).ch, 'c') << "written in the last cell, which wrapped and scrolled";
  EXPECT_EQ(s.x, 3);
  EXPECT_EQ(s.y, 5);
  EXPECT_EQ(Row(7), std::string(80, ' '));
}

// Lines of text as the programs write them: each after or before its line
// feed, of the given widths in turn (a width past the window's wraps).
std::string Lines(int count, const std::string& feed, std::initializer_list<int> widths,
                  bool feed_first = true) {
  std::string text;
  int i = 0;
  for (int n = 0; n < count; ++n)
    for (int w : widths) {
      std::string line;
      // The start letter moves on by one with each line, abc then bcd, so that a row scrolled to
      // the wrong place shows.
      for (int k = 0; k < w; ++k) line += static_cast<char>('a' + (i + k) % 26);
      text += feed_first ? feed + line : line + feed;
      ++i;
    }
  return text;
}

// Counts around the window's height matter: from row 1 of 21, 20 feeds reach the last row, so 40
// scroll by 20 and keep remains of one old row, while 41 scroll all 21 out.
TEST(PutBatch, EndsAsPutDoes) {
  struct Case {
    const char* what;
    int left, top, right, bottom;  // the window
    int x, y;                      // the cursor in it before
    std::string text;
  } cases[] = {
      {"lines that scroll the work area many times", 3, 3, 78, 23, 1, 1, Lines(500, "\r\n", {40})},
      {"from its last row", 3, 3, 78, 23, 5, 21, Lines(500, "\r\n", {40})},
      {"CR LF after each line", 3, 3, 78, 23, 1, 4, Lines(60, "\r\n", {12, 0, 75}, false)},
      {"lines that wrap", 3, 3, 78, 23, 1, 1, Lines(30, "\r\n", {200, 3, 76, 77})},
      {"one line feed short of the whole window", 3, 3, 78, 23, 1, 1, Lines(40, "\r\n", {10})},
      {"just enough line feeds", 3, 3, 78, 23, 1, 1, Lines(41, "\r\n", {10})},
      {"line feeds keep the column", 3, 3, 78, 23, 30, 1, Lines(100, "\n", {5})},
      {"carriage returns overwrite", 3, 3, 78, 23, 1, 1, Lines(100, "\r", {30, 8}) + Lines(60, "\n", {3})},
      {"a line feed, then a carriage return", 3, 3, 78, 23, 1, 1, Lines(100, "\n\r", {20})},
      {"a window of one row", 10, 5, 20, 5, 1, 1, Lines(9, "\r\n", {4, 15})},
      {"a window of one column", 7, 2, 7, 9, 1, 3, Lines(30, "\r\n", {1, 2, 0})},
      {"the whole screen", 1, 1, 80, 25, 1, 25, Lines(200, "\r\n", {79, 80, 81})},
      {"nothing", 3, 3, 78, 23, 4, 5, ""},
  };
  for (const Case& c : cases) {
    textscreen::Screen plain{}, batch{};
    for (textscreen::Screen* s : {&plain, &batch}) {
      textscreen::Reset(*s);
      textscreen::TextColor(*s, 2);
      for (int y = 1; y <= textscreen::kRows; ++y) {  // something to scroll out, in other colours
        std::string row = Lines(1, "", {textscreen::kCols});
        textscreen::GotoXY(*s, 1, y);
        // The last row gets 79 characters, since an 80th would scroll the filled screen by a row.
        textscreen::Put(*s, row.data(), y == textscreen::kRows ? row.size() - 1 : row.size());
      }
      textscreen::Window(*s, c.left, c.top, c.right, c.bottom);
      textscreen::GotoXY(*s, c.x, c.y);
      textscreen::TextColor(*s, 14);
      textscreen::TextBackground(*s, 1);
    }
    std::uint64_t version = batch.version;
    textscreen::Put(plain, c.text.data(), c.text.size());
    textscreen::PutBatch(batch, c.text.data(), c.text.size());
    EXPECT_NE(batch.version, version) << c.what;
    EXPECT_EQ(batch.x, plain.x) << c.what;
    EXPECT_EQ(batch.y, plain.y) << c.what;
    for (int y = 1; y <= textscreen::kRows; ++y)
      for (int x = 1; x <= textscreen::kCols; ++x)
        ASSERT_EQ(textscreen::At(batch, x, y), textscreen::At(plain, x, y))
            << c.what << ": cell " << x << ", " << y;
  }
}

TEST(PutBatch, FromACursorThatStandardOutputLeftOutsideTheWindow) {
  // The second string goes from 3, 3 to row 9 and, by three tabs from column 1, to column 25.
  for (const char* moves : {"\r", "\n\n\n\n\n\n\t\t\t"}) {
    textscreen::Screen plain{}, batch{};
    std::string text = Lines(3, "\r\n", {7}) + "x" + Lines(2, "\n", {5});
    for (textscreen::Screen* s : {&plain, &batch}) {
      textscreen::Reset(*s);
      textscreen::Window(*s, 3, 3, 10, 5);
      textscreen::PutStream(*s, moves, std::string(moves).size());
    }
    textscreen::Put(plain, text.data(), text.size());
    textscreen::PutBatch(batch, text.data(), text.size());
    EXPECT_EQ(batch.x, plain.x);
    EXPECT_EQ(batch.y, plain.y);
    for (int y = 1; y <= textscreen::kRows; ++y)
      for (int x = 1; x <= textscreen::kCols; ++x)
        ASSERT_EQ(textscreen::At(batch, x, y), textscreen::At(plain, x, y)) << x << ", " << y;
  }
}

// Put and PutStream against the plain screen, in windows of every shape:
// runs of text shorter and longer than eight bytes and than the window's
// width, at every alignment, with CR and LF among them, scrolling many
// times, with colours changed between the pieces.
TEST(PlainScreen, PutAndPutStreamEndAsThePlainScreen) {
  struct Window {
    int left, top, right, bottom;
  } windows[] = {{1, 1, 80, 25}, {3, 3, 78, 23}, {10, 5, 20, 5}, {7, 2, 7, 9}, {2, 24, 79, 25}};
  std::mt19937 gen(80);
  const std::string bytes = "abcdefgh\x80\xff\x01 \t\b";
  for (const Window& w : windows) {
    textscreen::Screen s{};
    textscreen::Reset(s);
    reference::PlainScreen plain;
    textscreen::Window(s, w.left, w.top, w.right, w.bottom);
    plain.Window(w.left, w.top, w.right, w.bottom);
    for (int piece = 0; piece < 300; ++piece) {
      std::string text;
      // About one piece in three may reach 199 bytes, the rest stop at 11, and a length of 0 can
      // occur as well.
      const std::size_t n = gen() % 3 == 0 ? gen() % 200 : gen() % 12;
      for (std::size_t k = 0; k < n; ++k) {
        unsigned r = gen() % 16;
        text += r == 0 ? '\n' : r == 1 ? '\r' : bytes[gen() % bytes.size()];
      }
      const auto* p = reinterpret_cast<const std::uint8_t*>(text.data());
      // PutStream can leave the cursor outside the window, so the Put that follows may also have
      // to bring it back in.
      if (piece % 7 == 6) {
        textscreen::PutStream(s, text.data(), text.size());
        plain.PutStream(p, text.size());
      } else {
        textscreen::Put(s, text.data(), text.size());
        plain.Put(p, text.size());
      }
      // The draws stay within 16 foregrounds and 8 backgrounds, so the plain screen's fields can
      // be set directly, with no reduction.
      if (piece % 5 == 4) {
        int fg = static_cast<int>(gen() % 16), bg = static_cast<int>(gen() % 8);
        textscreen::TextColor(s, fg);
        textscreen::TextBackground(s, bg);
        plain.fg = static_cast<std::int8_t>(fg);
        plain.bg = static_cast<std::int8_t>(bg);
      }
      // Comparing after each piece names the first one that went wrong, before later scrolling can
      // hide the difference.
      ASSERT_TRUE(reference::Same(s, plain)) << "window " << w.left << "," << w.top << " " << w.right << ","
                                             << w.bottom << ", piece " << piece;
    }
  }
}

// Output held back (Hold) and written at the frames (WriteHeld) ends as
// its plain twin, every piece put as it comes: pieces short and long
// (more lines than are held, which leaves only their end), lines that wrap,
// text without a carriage return or without a line feed, in windows of
// every shape, with clears that drop what is held, and colours changed
// between frames (the display writes what is held before a change).
TEST(Held, EndsAsEveryPiecePutAsItCame) {
  struct Window {
    int left, top, right, bottom;
  } windows[] = {{1, 1, 80, 25}, {3, 3, 78, 23}, {10, 5, 20, 5}, {7, 2, 7, 9}};
  const std::string pieces[] = {
      Lines(1, "\r\n", {40}),
      Lines(3, "\r\n", {12, 90}),
      "\r\n0 0 0 \r\n0 0 0 \r\n0 0 0 ",
      Lines(1200, "\r\n", {60}),   // more than is held
      Lines(900, "\r\n", {70}),    // most of the held bytes
      Lines(2000, "\n", {30}),      // no carriage return
      Lines(3000, "", {25}),         // no line feed
      Lines(50, "\r", {10}),
      std::string(70000, 'x'),
      "",
  };
  std::mt19937 gen(35);
  static textscreen::Held held;
  for (const Window& w : windows) {
    textscreen::Screen plain{}, fast{};
    held = {};
    for (textscreen::Screen* s : {&plain, &fast}) {
      textscreen::Reset(*s);
      textscreen::Window(*s, w.left, w.top, w.right, w.bottom);
    }
    for (int step = 0; step < 200; ++step) {
      unsigned r = gen() % 10;
      if (r == 0) {
        textscreen::DropHeld(held);
        textscreen::Clear(fast);
        textscreen::Clear(plain);
      } else if (r == 1) {
        textscreen::WriteHeld(fast, held);
        int fg = static_cast<int>(gen() % 16), bg = static_cast<int>(gen() % 8);
        for (textscreen::Screen* s : {&plain, &fast}) {
          textscreen::TextColor(*s, fg);
          textscreen::TextBackground(*s, bg);
        }
      } else {
        const std::string& piece = pieces[gen() % std::size(pieces)];
        textscreen::Hold(fast, held, piece.data(), piece.size());
        textscreen::Put(plain, piece.data(), piece.size());
      }
      if (gen() % 3 == 0) {
        textscreen::WriteHeld(fast, held);
        ASSERT_EQ(fast.x, plain.x) << "step " << step;
        ASSERT_EQ(fast.y, plain.y) << "step " << step;
        for (int y = 1; y <= textscreen::kRows; ++y)
          for (int x = 1; x <= textscreen::kCols; ++x)
            ASSERT_EQ(textscreen::At(fast, x, y), textscreen::At(plain, x, y))
                << "window " << w.left << "," << w.top << " " << w.right << "," << w.bottom << ", step " << step
                << ": cell " << x << ", " << y;
      }
    }
  }
}

// A clear of a window that is already blank in the colours asked for
// changes nothing and is skipped; after output, a window of other
// corners, other colours or standard output it blanks again. Against the
// plain screen, which always blanks.
TEST(PlainScreen, ClearsAgainEndAsThePlainScreen) {
  textscreen::Screen s{};
  textscreen::Reset(s);
  reference::PlainScreen plain;
  const auto* text = reinterpret_cast<const std::uint8_t*>("ab\r\ncd");
  const struct {
    const char* what;
    void (*step)(textscreen::Screen&, reference::PlainScreen&, const std::uint8_t*);
  } steps[] = {
      {"clear", [](textscreen::Screen& s, reference::PlainScreen& p, const std::uint8_t*) {
         textscreen::Clear(s);
         p.Clear();
       }},
      {"put", [](textscreen::Screen& s, reference::PlainScreen& p, const std::uint8_t* t) {
         textscreen::Put(s, reinterpret_cast<const char*>(t), 6);
         p.Put(t, 6);
       }},
      {"stream", [](textscreen::Screen& s, reference::PlainScreen& p, const std::uint8_t* t) {
         textscreen::PutStream(s, reinterpret_cast<const char*>(t), 6);
         p.PutStream(t, 6);
       }},
      {"colours", [](textscreen::Screen& s, reference::PlainScreen& p, const std::uint8_t*) {
         int fg = (s.fg + 3) & 15, bg = (s.bg + 1) & 7;
         textscreen::TextColor(s, fg);
         textscreen::TextBackground(s, bg);
         p.fg = static_cast<std::int8_t>(fg);
         p.bg = static_cast<std::int8_t>(bg);
       }},
      {"window", [](textscreen::Screen& s, reference::PlainScreen& p, const std::uint8_t*) {
         int l = s.left == 1 ? 3 : 1, t = s.top == 1 ? 2 : 1;
         textscreen::Window(s, l, t, 78, 23);
         p.Window(l, t, 78, 23);
       }},
      {"goto", [](textscreen::Screen& s, reference::PlainScreen& p, const std::uint8_t*) {
         textscreen::GotoXY(s, 2, 2);
         p.GotoXY(2, 2);
       }},
  };
  std::mt19937 gen(25);
  for (int k = 0; k < 2000; ++k) {
    const auto& st = steps[gen() % 3 == 0 ? 0 : gen() % std::size(steps)];
    st.step(s, plain, text);
    ASSERT_TRUE(reference::Same(s, plain)) << "step " << k << ", " << st.what;
  }
}

}  // namespace
