// The integer-matrix reader over any file, in the two forms the programs
// use: zerozone's (2 to 100 rows and columns, into its 100 x 100 matrix)
// and tiles' (exactly 3 by 3, here into a matrix of exactly nine cells).
// A plain model of the file predicts the sizes, the items and the status
// Error ends with; nothing outside the block read may change. A matrix
// read in zerozone's form is then labelled, and the count of regions must
// match the flood fill of tests/reference.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "fuzz_support.h"
#include "intmatrix.h"
#include "reference/zero_regions.h"
#include "textfile.h"
#include "zerozone.h"

using namespace zerozone;

namespace {

// The numbers of a text file as "%d" reads them in text mode: CR bytes
// dropped, a Ctrl-Z ends the data.
class Numbers {
 public:
  Numbers(const std::uint8_t* data, std::size_t size) {
    for (std::size_t i = 0; i < size && data[i] != 0x1A; i++)
      if (data[i] != '\r') text_.push_back(data[i]);
  }

  // The next number, clamped to 32 bits; none when the data ends or the
  // next text is no number, which then stays where it is.
  std::optional<std::int64_t> Next() {
    while (pos_ < text_.size() && IsSpace(text_[pos_])) pos_++;
    std::size_t p = pos_;
    bool minus = false;
    if (p < text_.size() && (text_[p] == '-' || text_[p] == '+')) minus = text_[p++] == '-';
    if (p == text_.size() || text_[p] < '0' || text_[p] > '9') return std::nullopt;
    std::int64_t v = 0;
    for (; p < text_.size() && text_[p] >= '0' && text_[p] <= '9'; p++)
      v = std::min<std::int64_t>(v * 10 + (text_[p] - '0'), INT64_C(1) << 40);
    pos_ = p;
    v = minus ? -v : v;
    return std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX);
  }

 private:
  static bool IsSpace(std::uint8_t c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
  std::vector<std::uint8_t> text_;
  std::size_t pos_ = 0;
};

bool Fits16(std::int64_t v) { return v >= INT16_MIN && v <= INT16_MAX; }

// What ReadMatrix must do with this file: the sizes, the items it stores
// (in order) and the status it ends with (-1: it returns).
struct Expected {
  std::int16_t rows = 0, cols = 0;
  std::vector<std::int16_t> items;
  int status = -1;
};

Expected Predict(const std::uint8_t* data, std::size_t size, int min, int max) {
  Numbers in(data, size);
  Expected e;
  auto size_of = [&in]() -> std::int16_t {
    std::optional<std::int64_t> v = in.Next();
    return v && Fits16(*v) ? static_cast<std::int16_t>(*v) : 0;
  };
  e.rows = size_of();
  e.cols = size_of();
  if (e.rows < min || e.rows > max || e.cols < min || e.cols > max) {
    e.status = 5;
    return e;
  }
  for (int k = 0; k < e.rows * e.cols; k++) {
    std::optional<std::int64_t> v = in.Next();
    if (!v || !Fits16(*v)) {
      e.status = 3;
      return e;
    }
    e.items.push_back(static_cast<std::int16_t>(*v));
  }
  return e;
}

// A value no cell is left holding by chance.
std::int16_t Untouched(int k) { return static_cast<std::int16_t>(-31000 + k % 977); }

// Runs the reader on the file, returns the status it ended with (-1 when
// it returned) and closes the file on every path.
template <class Read>
int RunReader(const char* name, Read read) {
  dos::FILE* f = dos::fopen(name, "rt");
  FUZZ_CHECK(f != nullptr);
  int status = -1;
  try {
    read(f);
  } catch (const fuzz::Exited& e) {
    status = e.status;
  }
  FUZZ_CHECK(dos::fclose(f) == 0);
  return status;
}

// The block read holds the items read so far, in row order; every other
// cell keeps its value.
void CheckCells(const std::int16_t* m, int stride, int cells, const Expected& e) {
  for (int k = 0; k < cells; k++) {
    int i = k / stride, j = k % stride;
    std::size_t n = static_cast<std::size_t>(i * e.cols + j);
    bool read = e.status != 5 && i < e.rows && j < e.cols && n < e.items.size();
    FUZZ_CHECK(m[k] == (read ? e.items[n] : Untouched(k)));
  }
}

// Every zero cell labelled, nothing else, nothing outside the block, and
// as many regions as a flood fill finds.
void CheckArea(int rows, int cols) {
  for (int i = 0; i < MAX_SIZE; i++)
    for (int j = 0; j < MAX_SIZE; j++) b[i][j] = Untouched(i * MAX_SIZE + j);
  std::int16_t count = Area(static_cast<std::int16_t>(rows), static_cast<std::int16_t>(cols));
  std::vector<std::vector<int>> m(static_cast<std::size_t>(rows));
  for (int i = 0; i < rows; i++) m[static_cast<std::size_t>(i)].assign(&a[i][0], &a[i][0] + cols);
  FUZZ_CHECK(count == reference::ZeroRegions(m));
  for (int i = 0; i < MAX_SIZE; i++)
    for (int j = 0; j < MAX_SIZE; j++) {
      if (i >= rows || j >= cols) FUZZ_CHECK(b[i][j] == Untouched(i * MAX_SIZE + j));
      else FUZZ_CHECK(a[i][j] == 0 ? b[i][j] > 0 : b[i][j] == 0);
    }
}

void ZerozoneForm(const char* name, const std::uint8_t* data, std::size_t size) {
  for (int k = 0; k < MAX_SIZE * MAX_SIZE; k++) (&a[0][0])[k] = Untouched(k);
  Expected e = Predict(data, size, 2, MAX_SIZE);
  std::int16_t rows = -7, cols = -7;
  int status = RunReader(name, [&](dos::FILE* f) { ReadIntMatrix(f, rows, cols, MAX_SIZE); });
  FUZZ_CHECK(status == e.status);
  FUZZ_CHECK(rows == e.rows && cols == e.cols);
  CheckCells(&a[0][0], MAX_SIZE, MAX_SIZE * MAX_SIZE, e);
  if (status == -1) CheckArea(rows, cols);
}

// A matrix of exactly nine cells of its own, so that any write past it is
// one AddressSanitizer sees.
void TilesForm(const char* name, const std::uint8_t* data, std::size_t size) {
  auto board = std::make_unique<std::int16_t[]>(9);
  for (int k = 0; k < 9; k++) board[k] = Untouched(k);
  Expected e = Predict(data, size, 3, 3);
  std::int16_t rows = -7, cols = -7;
  int status = RunReader(name, [&](dos::FILE* f) { ReadMatrix(f, board.get(), 3, rows, cols, 3, 3); });
  FUZZ_CHECK(status == e.status);
  FUZZ_CHECK(rows == e.rows && cols == e.cols);
  CheckCells(board.get(), 3, 9, e);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const char* name = fuzz::InputFile(data, size);
  ZerozoneForm(name, data, size);
  TilesForm(name, data, size);
  return 0;
}
