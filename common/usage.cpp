#include "usage.h"

#include <cstring>

#include "files.h"
#include "settings.h"
#include "stdout_writer.h"
#include "stdstream.h"

namespace {

bool Is(const char* arg, const char* word) { return std::strcmp(arg, word) == 0; }

bool NamesAFile(const char* arg) { return files::Exists(arg, false); }

}  // namespace

bool EndOfOptions(int& argc, char**& argv) {
  if (argc < 2 || !Is(argv[1], "--")) return false;
  argc--;
  argv++;
  return true;
}

namespace {

// The option asked for: --help (or -h), --version, or none (0).
char Option(int argc, char** argv) {
  if (argc < 2) return 0;
  const char* arg = argv[1];
  char option = Is(arg, "--help") || Is(arg, "-h") ? 'h' : Is(arg, "--version") ? 'v' : 0;
  if (option != 0 && ProgramSettings().TakesFile && NamesAFile(arg)) return 0;
  return option;
}

}  // namespace

bool Answered(int argc, char** argv) {
  char option = Option(argc, argv);
  if (option == 0) {
    RefuseUnknownText();
    return false;
  }
  bool help = option == 'h';
  const Settings& s = ProgramSettings();
  // The answer is all this run puts out: a write that fails decides the status.
  stdout_writer::OutputIsResult(s.Name);
  if (!help) {
    dos::printf("%s (dosclassics) %s\n", s.Name, DOSCLASSICS_VERSION);
    return true;
  }
  dos::printf("Usage: %s\n%s\n", s.Synopsis, s.Does);
  if (s.Input != nullptr) dos::printf("Input: %s\n", s.Input);
  if (s.Result != nullptr) dos::printf("Result: %s\n", s.Result);
  else dos::printf("Result: on standard output only, no result file.\n");
  dos::printf("Text: DOSCLASSICS_TEXT=unix for the locale's charset with LF line ends\n"
              "  %s; dos, empty or unset for code page 866\n"
              "  with CR LF, as under DOS.\n",
              s.TakesFile ? "(input, result, transcript)" : "(the transcript)");
  dos::printf("Manual: man %s\n", s.Name);
  return true;
}
