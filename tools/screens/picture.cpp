/*
 * Copies a terminal's cells into a Picture and writes that copy down as SVG or as text. Both forms
 * take their colours through ForegroundOf and BackgroundOf, so they agree on what a cell looks
 * like. Svg puts the backgrounds in a first group and the glyphs in a second, because later
 * elements paint over earlier ones. PlainText puts the glyph rows before a grid of colour letters
 * and gathers the legend while it fills the grid.
 */
#include "picture.h"

#include <cstdio>
#include <string_view>

namespace {

// The text-mode palette by ANSI index (ANSI 1 is the PC's red, 4 its blue).
struct Colour {
  const char* hex;
  const char* name;
};
const Colour kPalette[16] = {
    {"#000000", "black"},      {"#AA0000", "red"},           {"#00AA00", "green"},
    {"#AA5500", "brown"},      {"#0000AA", "blue"},          {"#AA00AA", "magenta"},
    {"#00AAAA", "cyan"},       {"#AAAAAA", "light grey"},    {"#555555", "dark grey"},
    {"#FF5555", "light red"},  {"#55FF55", "light green"},   {"#FFFF55", "yellow"},
    {"#5555FF", "light blue"}, {"#FF55FF", "light magenta"}, {"#55FFFF", "light cyan"},
    {"#FFFFFF", "white"},
};

constexpr int kFontSize = 17;  // DejaVu Sans Mono's box drawing then fills a cell
constexpr int kBaseline = 16;  // from a cell's top

// An index outside the table stands for the terminal's default colour; the callers then put 7 or 0
// in its place.
bool InPalette(int index) { return index >= 0 && index < 16; }

// Enough for text between tags, where quotes need no escape; the result must not go into an
// attribute. The bytes of a multi-byte UTF-8 glyph never equal these three characters and pass
// through unchanged.
std::string Escaped(std::string_view glyph) {
  std::string s;
  for (char ch : glyph) {
    switch (ch) {
      case '<': s += "&lt;"; break;
      case '>': s += "&gt;"; break;
      case '&': s += "&amp;"; break;
      default: s += ch;
    }
  }
  return s;
}

}  // namespace

Picture TakePicture(const Terminal& t, int rows, int cols) {
  Picture p;
  p.rows = rows;
  p.cols = cols;
  // This order is what Picture::At counts on: with 80 columns, row 2, column 1 is cell 80.
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= cols; ++c) p.cells.push_back(t.At(r, c));
  return p;
}

int ForegroundOf(const TerminalCell& c) {
  int fg = InPalette(c.fg) ? c.fg : 7;
  // Bold blue, 4, becomes 12, light blue; a bold default, 7, becomes 15, white. An index from 8 up
  // is bright already and stays.
  return c.bold && fg < 8 ? fg + 8 : fg;
}

int BackgroundOf(const TerminalCell& c) { return InPalette(c.bg) ? c.bg : 0; }

const char* ColourHex(int index) { return kPalette[index & 15].hex; }
const char* ColourName(int index) { return kPalette[index & 15].name; }

std::string SvgBackground(int row, int col, int count, int bg) {
  char buf[128];
  std::snprintf(buf, sizeof buf, "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"%s\"/>",
                (col - 1) * kCellWidth, (row - 1) * kCellHeight, count * kCellWidth, kCellHeight,
                ColourHex(bg));
  return buf;
}

std::string SvgGlyph(const TerminalCell& c, int row, int col) {
  if (c.glyph.empty() || c.glyph == " ") return "";
  char buf[96];
  // x is the middle of the cell, since Svg's group sets text-anchor to middle: row 2, column 3
  // gives x 25 and y 36. The glyph is added outside buf, so its length does not matter to the
  // buffer.
  std::snprintf(buf, sizeof buf, "<text x=\"%d\" y=\"%d\" fill=\"%s\">",
                (col - 1) * kCellWidth + kCellWidth / 2, (row - 1) * kCellHeight + kBaseline,
                ColourHex(ForegroundOf(c)));
  return buf + Escaped(c.glyph) + "</text>";
}

std::string SvgCell(const TerminalCell& c, int row, int col) {
  return SvgBackground(row, col, 1, BackgroundOf(c)) + SvgGlyph(c, row, col);
}

std::string Svg(const Picture& p) {
  char head[512];
  int w = p.cols * kCellWidth, h = p.rows * kCellHeight;
  std::snprintf(head, sizeof head,
                "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" "
                "viewBox=\"0 0 %d %d\">\n"
                "<g shape-rendering=\"crispEdges\">\n",
                w, h, w, h);
  std::string s = head;
  // A row's background as runs of one colour.
  for (int r = 1; r <= p.rows; ++r) {
    // The step is the run's length, at least 1. A row of 80 with another colour in columns 11 to
    // 20 gives three rectangles, 10, 10 and 60 cells wide.
    for (int c = 1; c <= p.cols;) {
      int bg = BackgroundOf(p.At(r, c)), n = 1;
      while (c + n <= p.cols && BackgroundOf(p.At(r, c + n)) == bg) ++n;
      s += SvgBackground(r, c, n, bg) + "\n";
      c += n;
    }
  }
  char font[256];
  std::snprintf(font, sizeof font,
                "</g>\n<g font-family=\"'DejaVu Sans Mono', 'Liberation Mono', Consolas, Menlo, "
                "monospace\" font-size=\"%d\" text-anchor=\"middle\">\n",
                kFontSize);
  s += font;
  for (int r = 1; r <= p.rows; ++r)
    for (int c = 1; c <= p.cols; ++c) {
      std::string g = SvgGlyph(p.At(r, c), r, c);
      if (!g.empty()) s += g + "\n";
    }
  return s + "</g>\n</svg>\n";
}

std::string GlyphRows(const Picture& p) {
  std::string s;
  for (int r = 1; r <= p.rows; ++r) {
    std::string row;
    // An empty glyph becomes a blank, or the rest of the row would move left.
    for (int c = 1; c <= p.cols; ++c) row += p.At(r, c).glyph.empty() ? " " : p.At(r, c).glyph;
    // In a row of blanks nothing is found, and npos + 1 wraps to 0, so the whole row is erased and
    // just its line end remains.
    row.erase(row.find_last_not_of(' ') + 1);
    s += row + "\n";
  }
  return s;
}

std::string PlainText(const Picture& p) {
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::vector<int> pairs;  // fg * 16 + bg, a letter each in order of first use
  std::string colours;
  for (int r = 1; r <= p.rows; ++r) {
    for (int c = 1; c <= p.cols; ++c) {
      const TerminalCell& cell = p.At(r, c);
      // White on blue is 15 * 16 + 4 = 244; the legend gets the two back by / 16 and % 16.
      int pair = ForegroundOf(cell) * 16 + BackgroundOf(cell);
      std::size_t k = 0;
      while (k < pairs.size() && pairs[k] != pair) ++k;
      if (k == pairs.size()) pairs.push_back(pair);
      // The - 1 leaves out the string's end mark: 62 pairs get a letter, and from the 63rd on they
      // share the plus sign.
      colours += k < sizeof kLetters - 1 ? kLetters[k] : '+';
    }
    colours += "\n";
  }
  std::string s = "The screen, " + std::to_string(p.cols) + " x " + std::to_string(p.rows) +
                  " (blanks at the ends of rows left out):\n" + GlyphRows(p) + "\n";
  auto legend = [&](std::size_t k) {
    return std::string(ColourName(pairs[k] / 16)) + " on " + ColourName(pairs[k] % 16);
  };
  if (pairs.size() == 1) return s + "Every cell " + legend(0) + ".\n";
  s += "Its colours, a letter a cell:\n" + colours + "\n";
  for (std::size_t k = 0; k < pairs.size() && k < sizeof kLetters - 1; ++k)
    s += std::string(1, kLetters[k]) + "  " + legend(k) + "\n";
  // sizeof counts the end mark, so this is true from 63 pairs on, just when a plus sign has been
  // used.
  if (pairs.size() >= sizeof kLetters) s += "+  the colours beyond these\n";
  return s;
}
