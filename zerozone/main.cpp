// zerozone: counts the regions of zeros in an integer matrix read from the
// file named on the command line, and writes the matrix and the count to
// "zerozone.txt".
#include <cerrno>
#include <cstdint>

#include "cp866.h"
#include "result.h"
#include "stdstream.h"
#include "textfile.h"
#include "usage.h"
#include "zerozone.h"

int main(int argc, char* argv[]) {
  using namespace zerozone;
  UseSettings(ZerozoneSettings);
  if (Answered(argc, argv)) return 0;
  EndOfOptions(argc, argv);
  dos::printf("%s", "\n Подсчет числа областей, состоящих из нулей"_866);
  if (argc != 2) Error(1);
  Concerning(argv[1]);
  dos::FILE* f = dos::fopen(argv[1], "rt");
  if (f == nullptr) Error(2, errno);
  std::int16_t Rows = 0, Cols = 0;
  ReadIntMatrix(f, Rows, Cols, MAX_SIZE);
  dos::fclose(f);
  std::int16_t Count = Area(Rows, Cols);
  const char* const Result = "zerozone.txt";
  f = OpenResult(Result);
  PrintIntMatrix(f, Rows, Cols);
  dos::fprintf(f, "\n %d областей, состоящих из нулей"_866, Count);
  FinishResult(f, Result);
  dos::printf("\n See the ZEROZONE.TXT");
  return 0;
}
