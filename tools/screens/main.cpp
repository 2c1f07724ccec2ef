// screen_picture: pictures of the programs' screens, made by running the
// built programs on a pseudo-terminal (see scene.h for the steps).
//
//   screen_picture --all SAMPLES DIR
//       the README's pictures, from the sample files in SAMPLES, as
//       DIR/NAME.svg and DIR/NAME.txt
//   screen_picture [--samples DIR] [--file NAME]... [--step STEP]... [--out BASE] PROGRAM [ARG]...
//       one picture of PROGRAM run with ARGs, the sample files NAME copied
//       from DIR into its working directory, after the STEPs: BASE.svg and
//       BASE.txt, or the text on standard output without --out
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "picture.h"
#include "scene.h"

namespace {

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  out.close();
  if (out) return true;
  std::fprintf(stderr, "screen_picture: %s: cannot write\n", path.c_str());
  return false;
}

int Usage() {
  std::fprintf(stderr,
               "usage: screen_picture --all SAMPLES DIR\n"
               "       screen_picture [--samples DIR] [--file NAME]... [--step STEP]... "
               "[--out BASE] PROGRAM [ARG]...\n"
               "steps: keys=TEXT, press=TEXT, type=FILE, read, exit, idle (the default), show=TEXT\n");
  return 1;
}

bool Make(const Scene& scene, const std::string& samples, const std::string& base) {
  Picture p;
  std::string error;
  if (!Shoot(scene, samples, p, error)) {
    std::fprintf(stderr, "screen_picture: %s\n", error.c_str());
    return false;
  }
  if (base.empty()) return std::fputs(PlainText(p).c_str(), stdout) >= 0;
  return WriteFile(base + ".svg", Svg(p)) && WriteFile(base + ".txt", PlainText(p));
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc == 4 && std::strcmp(argv[1], "--all") == 0) {
    bool ok = true;
    for (const Scene& scene : Scenes()) ok = Make(scene, argv[2], std::string(argv[3]) + "/" + scene.name) && ok;
    return ok ? 0 : 2;
  }
  Scene scene;
  std::string samples = ".", base;
  int i = 1;
  for (; i + 1 < argc && argv[i][0] == '-'; i += 2) {
    std::string option = argv[i];
    if (option == "--samples")
      samples = argv[i + 1];
    else if (option == "--file")
      scene.samples.push_back(argv[i + 1]);
    else if (option == "--step")
      scene.steps.push_back(argv[i + 1]);
    else if (option == "--out")
      base = argv[i + 1];
    else
      return Usage();
  }
  if (i >= argc) return Usage();
  scene.name = scene.program = argv[i];
  scene.args.assign(argv + i + 1, argv + argc);
  return Make(scene, samples, base) ? 0 : 2;
}
