#include "scene.h"

#include <fstream>
#include <sstream>
#include <string_view>

#include "programs.h"
#include "temp_dir.h"

namespace {

// Used for the terminal and for the pictures taken of it, which must have the same size.
constexpr int kRows = 25, kCols = 80;
// The limit of one wait, not of a scene: typing one line has two such waits.
constexpr int kTimeoutMs = 30000;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The glyphs of UTF-8 text, one a cell.
std::vector<std::string> Glyphs(const std::string& text) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < text.size();) {
    // A glyph is its first byte and the continuation bytes after it, those of the form 10xxxxxx.
    // The three bytes E2 94 80 thus make one glyph, to be compared with one cell.
    std::size_t n = 1;
    while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
    out.push_back(text.substr(i, n));
    i += n;
  }
  return out;
}

// Does the screen show these lines, one below the other from one column?
bool Shows(const Picture& p, const std::vector<std::vector<std::string>>& lines) {
  int height = static_cast<int>(lines.size());
  // The last start row leaves room for the whole block: three lines on 25 rows start at row 23 at
  // the latest.
  for (int r = 1; r + height - 1 <= p.rows; ++r)
    for (int c = 1; c <= p.cols; ++c) {
      bool all = true;
      for (int i = 0; all && i < height; ++i) {
        const std::vector<std::string>& line = lines[i];
        int width = static_cast<int>(line.size());
        if (c + width - 1 > p.cols) {
          all = false;
          break;
        }
        for (int j = 0; all && j < width; ++j) all = p.At(r + i, c + j).glyph == line[j];
      }
      if (all) return true;
    }
  return false;
}

bool CopyFile(const std::string& from, const TempDir& dir, const std::string& name) {
  std::ifstream in(from, std::ios::binary);
  if (!in) return false;
  std::ostringstream bytes;
  // An empty sample sets the fail bit of bytes here, but str() still gives the empty text to
  // write.
  bytes << in.rdbuf();
  dir.Write(name, bytes.str());
  return true;
}

// At the program's next wait for input, sends the keys and waits until it
// has read them.
bool Type(Terminal& t, const std::string& keys, std::string& error) {
  // Exit ends the wait too, so a program that has ended fails at once instead of after the time
  // limit. The comma sets error and then returns false.
  if (!t.WaitFor([&] { return t.BlockedOnRead() || t.Exited(); }, kTimeoutMs) || t.Exited())
    return error = "no wait for input", false;
  // Taken before Send: a quick program could read the keys first, and the wait below would then
  // miss that read.
  long before = t.Reads();
  t.Send(keys);
  if (!t.WaitFor([&] { return t.Reads() > before || t.Exited(); }, kTimeoutMs))
    return error = "the keys were not read", false;
  return true;
}

bool Step(Terminal& t, const TempDir& dir, const std::string& step, std::string& error) {
  std::string text;
  if (step.rfind("keys=", 0) == 0) {
    if (!Unescape(step.substr(5), text)) return error = "a bad escape", false;
    return Type(t, text, error);
  }
  if (step.rfind("press=", 0) == 0) {
    if (!Unescape(step.substr(6), text)) return error = "a bad escape", false;
    t.Send(text);
    return true;
  }
  if (step.rfind("type=", 0) == 0) {
    if (!dir.Exists(step.substr(5))) return error = "no such file", false;
    std::istringstream in(dir.Read(step.substr(5)));
    for (std::string line; std::getline(in, line);)
      if (!Type(t, line + "\r", error)) return false;
    return true;
  }
  if (step == "read" || step == "idle") {
    if (!t.WaitFor([&] { return t.BlockedOnRead() || t.Exited(); }, kTimeoutMs) ||
        (step == "read" && t.Exited()))
      return error = "no wait for input", false;
    t.Pump(50);  // all it wrote before the wait
    return true;
  }
  if (step == "exit") {
    if (t.WaitExit(kTimeoutMs) < 0) return error = "still running", false;
    return true;
  }
  if (step.rfind("show=", 0) == 0) {
    if (!Unescape(step.substr(5), text)) return error = "a bad escape", false;
    std::vector<std::vector<std::string>> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(Glyphs(line));
    if (!t.WaitForExactly([&] { return Shows(TakePicture(t, kRows, kCols), lines); }, kTimeoutMs))
      return error = "never shown", false;
    return true;
  }
  return error = "not a step", false;
}

}  // namespace

bool Unescape(const std::string& text, std::string& bytes) {
  bytes.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      bytes += text[i];
      continue;
    }
    // A backslash as the last character has nothing to escape and is bad.
    if (++i == text.size()) return false;
    switch (text[i]) {
      case 'r': bytes += '\r'; break;
      case 'n': bytes += '\n'; break;
      case 't': bytes += '\t'; break;
      case 'e': bytes += '\x1b'; break;
      case '\\': bytes += '\\'; break;
      case 'x': {
        // Exactly two digits are needed, and the length is checked before each is looked at. For
        // \x1b, 1 * 16 + 11 gives 27; in \x414 the last 4 is an ordinary character.
        int hi = i + 1 < text.size() ? HexDigit(text[i + 1]) : -1;
        int lo = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
        if (hi < 0 || lo < 0) return false;
        bytes += static_cast<char>(hi * 16 + lo);
        i += 2;
        break;
      }
      default: return false;
    }
  }
  return true;
}

bool Shoot(const Scene& scene, const std::string& samples_dir, Picture& picture, std::string& error) {
  // Declared before the terminal and so destroyed after it, on the early returns too.
  TempDir dir;
  for (const std::string& name : scene.samples)
    if (!CopyFile(samples_dir + "/" + name, dir, name)) {
      error = "no sample " + samples_dir + "/" + name;
      return false;
    }
  // A fixed terminal and locale, whatever the caller's environment.
  Terminal t(scene.program, {.args = scene.args,
                             .dir = dir.path(),
                             .rows = kRows,
                             .cols = kCols,
                             .term = "xterm-256color",
                             .env = {"LC_ALL=C.UTF-8"}});
  std::vector<std::string> steps = scene.steps;
  if (steps.empty()) steps.push_back("idle");
  for (const std::string& step : steps)
    if (!Step(t, dir, step, error)) {
      std::string screen = GlyphRows(TakePicture(t, kRows, kCols));
      // Drops the line ends of the empty rows at the bottom; a blank screen becomes an empty
      // string.
      screen.erase(screen.find_last_not_of('\n') + 1);
      error = scene.name + ": " + step + ": " + error + "; the screen:\n" + screen;
      return false;
    }
  picture = TakePicture(t, kRows, kCols);
  return true;
}

namespace {

// The program on its sample, as the build declares them: the sample copied
// first and named on the command line if the program reads a file, typed
// at its prompts (the first step) if it reads typed lines.
Scene OnSample(const std::string& name, std::string_view program, const std::vector<std::string>& steps) {
  const suite::Program& p = suite::Named(program);
  Scene scene{name, std::string(program), {}, {}, {}};
  if (!p.sample.empty()) scene.samples.emplace_back(p.sample);
  if (p.reads == suite::Reads::kFile) scene.args.emplace_back(p.sample);
  if (p.reads == suite::Reads::kTyped) scene.steps.push_back("type=" + std::string(p.sample));
  scene.steps.insert(scene.steps.end(), steps.begin(), steps.end());
  return scene;
}

}  // namespace

const std::vector<Scene>& Scenes() {
  static const std::vector<Scene> scenes = {
      OnSample("zerozone", "zerozone", {"exit"}),
      OnSample("tiles-search", "tiles", {"show=1 2 3\\n5 0 6\\n4 7 8"}),
      OnSample("tiles-end", "tiles", {"read"}),
      OnSample("wordlink2", "wordlink2", {"read"}),
      OnSample("textfix2", "textfix2", {"keys=\\r", "read"}),
      OnSample("textfix", "textfix", {"keys=\\r", "read"}),
      OnSample("choosek", "choosek", {"exit"}),
      OnSample("samesum", "samesum", {"exit"}),
  };
  return scenes;
}
