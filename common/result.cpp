#include "result.h"

#include <cerrno>

#include "error.h"
#include "textline.h"

namespace {

[[noreturn]] void Failed(const char* Name) {
  int err = errno;
  Concerning(Name);
  Error(2, err);
}

}  // namespace

dos::FILE* OpenResult(const char* Name) { return textline::Open(Name, "wt"); }

void FinishResult(dos::FILE* f, const char* Name) {
  if (dos::fclose(f) != 0) Failed(Name);
}
