// The whole edit search of one string transformer (Processor), on any
// source and target line as ReadStr gives them: at most 127 characters
// (40 in textfix2, see below), no line end, no CR, no Ctrl-Z, for the
// variant a target hands over with the model's settings for it: textfix2
// (textfix2_search_main.cpp) and textfix (textfix_search_main.cpp).
//   The result file holds the source, one line per edit, and the target;
//   replaying its edits on the source gives the working source the search
//   left, every position within the string it names.
//   textfix always reaches the target, with no more edits than the
//   position measure at the start; textfix2 ends within its pass limit.
//   The script is the one the model of the search (tests/reference) writes,
//   edit for edit, and after each edit the program's measure of the
//   working source is the model's.
//   The working source lives in a buffer of exactly STRSIZE bytes and the
//   target in one of its own size, so AddressSanitizer sees any write or
//   read past them.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "edits.h"
#include "fuzz_support.h"
#include "processor.h"
#include "reference/edit_search.h"
#include "textfix.h"
#include "textfix_fuzz.h"
#include "textline.h"

namespace {

using textfix::MAXLEN;
using textfix::STRSIZE;

// textfix2's search grows with about the fourth power of the line length
// (every pass measures every trial, each measure pairs every character),
// too slow at full length for a fuzz run under the sanitizers; its lines
// are cut to 40 characters here. The measure itself is fuzzed at every length.
constexpr std::size_t kShiftSearchLine = 40;

// A line as ReadStr returns it from the text-mode file, at most max long.
std::string Line(const std::uint8_t*& p, const std::uint8_t* end, std::size_t max) {
  std::string s;
  bool cut = false;
  while (p < end && *p != '\n') {
    std::uint8_t c = *p++;
    if (c == 0) cut = true;
    if (cut || c == '\r' || c == 0x1A || s.size() == max) continue;
    s.push_back(static_cast<char>(c));
  }
  if (p < end) p++;
  return s;
}

std::vector<std::string> Lines(const std::string& file) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t at; (at = file.find("\r\n", from)) != std::string::npos; from = at + 2)
    lines.push_back(file.substr(from, at - from));
  FUZZ_CHECK(from == file.size());  // every line ended
  return lines;
}

// "<name> <position>", then what follows it; the position in pos.
bool Starts(const std::string& line, const char* name, int& pos, std::string& rest) {
  std::size_t n = std::strlen(name);
  if (line.compare(0, n, name) != 0 || line.size() <= n + 1 || line[n] != ' ') return false;
  std::size_t at = n + 1, digits = 0;
  pos = 0;
  while (at < line.size() && line[at] >= '0' && line[at] <= '9' && digits < 4)
    pos = pos * 10 + (line[at++] - '0'), digits++;
  FUZZ_CHECK(digits > 0);
  rest = line.substr(at);
  return true;
}

// Applies one edit line to the model of the working source; true for a
// DEL chosen by an edit pass (one of the prefix tail has no blanks).
void Replay(const std::string& line, std::string& s, const char* del) {
  int pos;
  std::string rest;
  if (Starts(line, "DEL", pos, rest)) {
    FUZZ_CHECK(rest.empty() || rest == std::string(del).substr(6));
    FUZZ_CHECK(!s.empty());
    // At or past the last position the last character goes.
    s.erase(static_cast<std::size_t>(pos) < s.size() ? pos : s.size() - 1, 1);
  } else if (Starts(line, "INS", pos, rest)) {
    FUZZ_CHECK(rest.size() == 2 && rest[0] == ' ');
    FUZZ_CHECK(static_cast<std::size_t>(pos) <= s.size());
    s.insert(static_cast<std::size_t>(pos), 1, rest[1]);
  } else if (Starts(line, "CHN", pos, rest)) {
    FUZZ_CHECK(rest.size() == 2 && rest[0] == ' ');
    FUZZ_CHECK(static_cast<std::size_t>(pos) < s.size());
    s[static_cast<std::size_t>(pos)] = rest[1];
  } else {
    FUZZ_CHECK(!"an edit line");
  }
  FUZZ_CHECK(s.size() <= MAXLEN);
}

}  // namespace

int fuzz::CheckSearch(const textfix::Variant& program, const reference::Variant& variant, const std::uint8_t* data,
                      std::size_t size) {
  const bool pass_limit = variant.shift;
  const std::uint8_t* p = data;
  const std::uint8_t* end = data + size;
  const std::size_t max = pass_limit ? kShiftSearchLine : textline::kLineSize - 1;
  const std::string source = Line(p, end, max), target = Line(p, end, max);

  auto s1 = std::make_unique<char[]>(STRSIZE);
  std::memcpy(s1.get(), source.c_str(), source.size() + 1);
  auto s2 = std::make_unique<char[]>(target.size() + 1);
  std::memcpy(s2.get(), target.c_str(), target.size() + 1);
  std::int16_t start = program.strcomp(s1.get(), s2.get());

  try {
    textfix::Processor(program, s1.get(), s2.get());
  } catch (const fuzz::Exited& e) {
    FUZZ_CHECK(!"Processor ended the program");
  }
  FUZZ_CHECK(s2.get() == target);
  const std::string left = s1.get();

  std::vector<std::string> lines = Lines(fuzz::ReadFile(program.ResultName));
  FUZZ_CHECK(lines.size() >= 2);
  FUZZ_CHECK(lines.front() == source && lines.back() == target);
  const reference::Search model = reference::RunSearch(source, target, variant);
  FUZZ_CHECK(lines.size() == model.steps.size() + 2);
  std::string s = source;
  for (std::size_t k = 1; k + 1 < lines.size(); k++) {
    const reference::Step& step = model.steps[k - 1];
    FUZZ_CHECK(lines[k] == step.command);
    Replay(lines[k], s, variant.del);
    FUZZ_CHECK(s == step.after);
    FUZZ_CHECK(program.strcomp(s.c_str(), target.c_str()) == step.measure);
  }
  FUZZ_CHECK(s == left && left == model.left);

  std::size_t edits = lines.size() - 2;
  if (pass_limit) {
    // Every pass counts, and the working source never outgrows MAXLEN;
    // a prefix tail adds at most MAXLEN lines of its own.
    FUZZ_CHECK(edits <= (MAXLEN + (textline::kLineSize - 1) + 2) + MAXLEN);
  } else {
    FUZZ_CHECK(left == target);
    FUZZ_CHECK(edits <= static_cast<std::size_t>(start));
  }
  return 0;
}
