// The writers of the screen pictures: a cell's colours and glyph in, its
// SVG elements out; a whole picture's background runs; the text form.
#include <gtest/gtest.h>

#include <string>

#include "picture.h"

namespace {

// One cell, its place on the screen counted from 1, and the exact SVG expected for it. The place
// matters because SvgCell writes absolute coordinates, so the same cell elsewhere gives other
// text.
struct CellCase {
  // Filled in the order glyph, foreground, background, bold; the rows that leave bold out take its
  // default.
  TerminalCell cell;
  int row, col;
  std::string svg;
};

// A cell is 10 wide and 20 high, so its rectangle starts at x = (col - 1) * 10, y = (row - 1) *
// 20, and its glyph stands 5 to the right of that and 16 below. Row 25, column 80 gives 790 and
// 480, with the glyph at 795 and 496. Colours are numbered in the ANSI order, where 1 is red and 4
// is blue, and adding 8 gives the bright twin: bold 4 comes out as 12, while bold 12 stays 12.
const CellCase kCells[] = {
    // The 16 colours as backgrounds, blank cells: no glyph.
    {{" ", 7, 0}, 1, 1, R"(<rect x="0" y="0" width="10" height="20" fill="#000000"/>)"},
    {{" ", 7, 1}, 1, 2, R"(<rect x="10" y="0" width="10" height="20" fill="#AA0000"/>)"},
    {{" ", 7, 2}, 1, 3, R"(<rect x="20" y="0" width="10" height="20" fill="#00AA00"/>)"},
    {{" ", 7, 3}, 1, 4, R"(<rect x="30" y="0" width="10" height="20" fill="#AA5500"/>)"},
    {{" ", 7, 4}, 1, 5, R"(<rect x="40" y="0" width="10" height="20" fill="#0000AA"/>)"},
    {{" ", 7, 5}, 1, 6, R"(<rect x="50" y="0" width="10" height="20" fill="#AA00AA"/>)"},
    {{" ", 7, 6}, 1, 7, R"(<rect x="60" y="0" width="10" height="20" fill="#00AAAA"/>)"},
    {{" ", 7, 7}, 1, 8, R"(<rect x="70" y="0" width="10" height="20" fill="#AAAAAA"/>)"},
    {{" ", 7, 8}, 1, 9, R"(<rect x="80" y="0" width="10" height="20" fill="#555555"/>)"},
    {{" ", 7, 9}, 1, 10, R"(<rect x="90" y="0" width="10" height="20" fill="#FF5555"/>)"},
    {{" ", 7, 10}, 1, 11, R"(<rect x="100" y="0" width="10" height="20" fill="#55FF55"/>)"},
    {{" ", 7, 11}, 1, 12, R"(<rect x="110" y="0" width="10" height="20" fill="#FFFF55"/>)"},
    {{" ", 7, 12}, 1, 13, R"(<rect x="120" y="0" width="10" height="20" fill="#5555FF"/>)"},
    {{" ", 7, 13}, 1, 14, R"(<rect x="130" y="0" width="10" height="20" fill="#FF55FF"/>)"},
    {{" ", 7, 14}, 1, 15, R"(<rect x="140" y="0" width="10" height="20" fill="#55FFFF"/>)"},
    {{" ", 7, 15}, 1, 16, R"(<rect x="150" y="0" width="10" height="20" fill="#FFFFFF"/>)"},
    // The 16 colours as foregrounds; the glyph centred on its cell, on the baseline.
    {{"A", 0, 7}, 2, 1,
     R"(<rect x="0" y="20" width="10" height="20" fill="#AAAAAA"/><text x="5" y="36" fill="#000000">A</text>)"},
    {{"A", 1, 0}, 2, 2,
     R"(<rect x="10" y="20" width="10" height="20" fill="#000000"/><text x="15" y="36" fill="#AA0000">A</text>)"},
    {{"A", 2, 0}, 2, 3,
     R"(<rect x="20" y="20" width="10" height="20" fill="#000000"/><text x="25" y="36" fill="#00AA00">A</text>)"},
    {{"A", 3, 0}, 2, 4,
     R"(<rect x="30" y="20" width="10" height="20" fill="#000000"/><text x="35" y="36" fill="#AA5500">A</text>)"},
    {{"A", 4, 0}, 2, 5,
     R"(<rect x="40" y="20" width="10" height="20" fill="#000000"/><text x="45" y="36" fill="#0000AA">A</text>)"},
    {{"A", 5, 0}, 2, 6,
     R"(<rect x="50" y="20" width="10" height="20" fill="#000000"/><text x="55" y="36" fill="#AA00AA">A</text>)"},
    {{"A", 6, 0}, 2, 7,
     R"(<rect x="60" y="20" width="10" height="20" fill="#000000"/><text x="65" y="36" fill="#00AAAA">A</text>)"},
    {{"A", 7, 0}, 2, 8,
     R"(<rect x="70" y="20" width="10" height="20" fill="#000000"/><text x="75" y="36" fill="#AAAAAA">A</text>)"},
    {{"A", 8, 0}, 2, 9,
     R"(<rect x="80" y="20" width="10" height="20" fill="#000000"/><text x="85" y="36" fill="#555555">A</text>)"},
    {{"A", 9, 0}, 2, 10,
     R"(<rect x="90" y="20" width="10" height="20" fill="#000000"/><text x="95" y="36" fill="#FF5555">A</text>)"},
    {{"A", 10, 0}, 2, 11,
     R"(<rect x="100" y="20" width="10" height="20" fill="#000000"/><text x="105" y="36" fill="#55FF55">A</text>)"},
    {{"A", 11, 0}, 2, 12,
     R"(<rect x="110" y="20" width="10" height="20" fill="#000000"/><text x="115" y="36" fill="#FFFF55">A</text>)"},
    {{"A", 12, 0}, 2, 13,
     R"(<rect x="120" y="20" width="10" height="20" fill="#000000"/><text x="125" y="36" fill="#5555FF">A</text>)"},
    {{"A", 13, 0}, 2, 14,
     R"(<rect x="130" y="20" width="10" height="20" fill="#000000"/><text x="135" y="36" fill="#FF55FF">A</text>)"},
    {{"A", 14, 0}, 2, 15,
     R"(<rect x="140" y="20" width="10" height="20" fill="#000000"/><text x="145" y="36" fill="#55FFFF">A</text>)"},
    {{"A", 15, 0}, 2, 16,
     R"(<rect x="150" y="20" width="10" height="20" fill="#000000"/><text x="155" y="36" fill="#FFFFFF">A</text>)"},
    // The terminal's default colours are the text mode's light grey on black.
    {{"d", -1, -1}, 3, 1,
     R"(<rect x="0" y="40" width="10" height="20" fill="#000000"/><text x="5" y="56" fill="#AAAAAA">d</text>)"},
    // A bold dark colour is its bright twin, as 8-colour terminals show it.
    {{"b", 4, 0, true}, 3, 2,
     R"(<rect x="10" y="40" width="10" height="20" fill="#000000"/><text x="15" y="56" fill="#5555FF">b</text>)"},
    {{"b", 12, 0, true}, 3, 3,
     R"(<rect x="20" y="40" width="10" height="20" fill="#000000"/><text x="25" y="56" fill="#5555FF">b</text>)"},
    // What XML would read as markup is escaped.
    {{"<", 14, 1}, 4, 1,
     R"(<rect x="0" y="60" width="10" height="20" fill="#AA0000"/><text x="5" y="76" fill="#55FFFF">&lt;</text>)"},
    {{"&", 14, 1}, 4, 2,
     R"(<rect x="10" y="60" width="10" height="20" fill="#AA0000"/><text x="15" y="76" fill="#55FFFF">&amp;</text>)"},
    {{">", 14, 1}, 4, 3,
     R"(<rect x="20" y="60" width="10" height="20" fill="#AA0000"/><text x="25" y="76" fill="#55FFFF">&gt;</text>)"},
    {{"\"", 14, 1}, 4, 4,
     R"(<rect x="30" y="60" width="10" height="20" fill="#AA0000"/><text x="35" y="76" fill="#55FFFF">"</text>)"},
    // Other glyphs go in as their UTF-8; the last cell of the screen.
    {{"Ж", 14, 4}, 25, 79,
     R"(<rect x="780" y="480" width="10" height="20" fill="#0000AA"/><text x="785" y="496" fill="#55FFFF">Ж</text>)"},
    {{"╬", 15, 4}, 25, 80,
     R"(<rect x="790" y="480" width="10" height="20" fill="#0000AA"/><text x="795" y="496" fill="#FFFFFF">╬</text>)"},
};

// Takes the cells one by one, so every background is a rectangle of its own; the joining of
// neighbours into runs is tested on Svg below.
TEST(SvgCell, EachCellItsBackgroundAndGlyph) {
  // The checks share one source line, so the message has to name the glyph, the colours and the
  // place to tell which case failed. EXPECT_EQ lets the remaining cases run after a mismatch.
  for (const CellCase& c : kCells)
    EXPECT_EQ(SvgCell(c.cell, c.row, c.col), c.svg)
        << "glyph \"" << c.cell.glyph << "\" fg " << c.cell.fg << " bg " << c.cell.bg << " at " << c.row
        << "," << c.col;
}

// Builds a picture from cells listed row by row, left to right. The list must hold rows * cols of
// them, 6 for a 2 x 3 picture; nothing here checks that.
Picture Cells(int rows, int cols, const std::vector<TerminalCell>& cells) {
  Picture p;
  p.rows = rows;
  p.cols = cols;
  p.cells = cells;
  return p;
}

// Compares the whole document, so the order of the elements counts too: the backgrounds come in
// one group ahead of the glyphs in another, and what is drawn later in SVG lies on top.
TEST(Svg, ARowsBackgroundGoesInRunsOfOneColourAndBlanksHaveNoText) {
  // In the first row two blue cells join into a rectangle 20 wide and the red one stands alone
  // with 10. The second row starts with a cell in the default colours followed by two that name
  // black outright; one rectangle of 30 is expected, so runs must be compared by the colour shown
  // and not by the stored number.
  Picture p = Cells(2, 3, {{"a", 7, 4}, {" ", 7, 4}, {"<", 14, 1}, {" ", -1, -1}, {" ", 7, 0}, {" ", 7, 0}});
  // The size is 3 x 10 by 2 x 20. Of the six cells two have a glyph, hence two text elements:
  // columns 1 and 3 put them at x = 5 and 25.
  EXPECT_EQ(Svg(p),
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"30\" height=\"40\" viewBox=\"0 0 30 40\">\n"
            "<g shape-rendering=\"crispEdges\">\n"
            "<rect x=\"0\" y=\"0\" width=\"20\" height=\"20\" fill=\"#0000AA\"/>\n"
            "<rect x=\"20\" y=\"0\" width=\"10\" height=\"20\" fill=\"#AA0000\"/>\n"
            "<rect x=\"0\" y=\"20\" width=\"30\" height=\"20\" fill=\"#000000\"/>\n"
            "</g>\n"
            "<g font-family=\"'DejaVu Sans Mono', 'Liberation Mono', Consolas, Menlo, monospace\" "
            "font-size=\"17\" text-anchor=\"middle\">\n"
            "<text x=\"5\" y=\"16\" fill=\"#AAAAAA\">a</text>\n"
            "<text x=\"25\" y=\"16\" fill=\"#55FFFF\">&lt;</text>\n"
            "</g>\n"
            "</svg>\n");
}

// Covers both halves of the text form: the glyphs with the blanks at row ends dropped, then a grid
// of letters in which every cell counts, blank or not, with a legend below it.
TEST(PlainText, GlyphRowsThenALetterForEachPairOfColours) {
  // The cells are chosen so that blanks differ in colour. The two blue blanks ending the first row
  // vanish from the glyphs but must show as letters, and so must the single blue cell at the end
  // of the blank last row.
  Picture p = Cells(3, 4,
                    {{"a", 7, 4}, {"b", 7, 4}, {" ", 7, 4}, {" ", 7, 4},  // blue to the end
                     {" ", -1, -1}, {"Ж", 14, 1}, {"&", 14, 1}, {" ", 7, 0},
                     {" ", 7, 0}, {" ", 7, 0}, {" ", 7, 0}, {" ", 7, 4}});
  // The size is written columns first. The blank before Ж stays, as only row ends are trimmed, and
  // & is not escaped as it is in the SVG. The first empty line is the third row itself, the second
  // separates the two parts. Letters go by first appearance: a for the blue of row one, b for the
  // default pair that opens row two, c for the red. The default pair and 7 on 0 share b because
  // they look the same.
  EXPECT_EQ(PlainText(p),
            "The screen, 4 x 3 (blanks at the ends of rows left out):\n"
            "ab\n"
            " Ж&\n"
            "\n"
            "\n"
            "Its colours, a letter a cell:\n"
            "aaaa\n"
            "bccb\n"
            "bbba\n"
            "\n"
            "a  light grey on blue\n"
            "b  light grey on black\n"
            "c  light cyan on red\n");
}

// With a single pair of colours the letter grid and its legend would say nothing more, so one
// sentence stands in their place.
TEST(PlainText, OneColourForTheWholeScreenIsOneLine) {
  // The first cell has the default colours and the others name 7 on 0; they must count as one
  // pair, or the grid would come back with two letters.
  Picture p = Cells(2, 2, {{"x", -1, -1}, {" ", 7, 0}, {" ", 7, 0}, {"y", 7, 0}});
  EXPECT_EQ(PlainText(p),
            "The screen, 2 x 2 (blanks at the ends of rows left out):\n"
            "x\n"
            " y\n"
            "\n"
            "Every cell light grey on black.\n");
}

}  // namespace
