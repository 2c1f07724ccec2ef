// How a picture is made: a built program run on an 80 x 25 terminal in a
// scratch directory holding sample files, driven by a list of steps, its
// screen taken after the last one.
//
// A step is one of
//   keys=TEXT   once the program waits for input, send TEXT (C escapes:
//               \r \n \t \e \\ \xHH) and wait until it has read them
//   press=TEXT  send TEXT now, while the program runs (a key pressed
//               during a search), escapes as keys=
//   type=FILE   each line of FILE (in the working directory) typed with
//               Enter, as keys= one at each wait for input
//   read        wait until the program waits for input, all it wrote drawn
//   exit        wait until the program has ended
//   idle        wait until it waits for input or has ended (the one step
//               of a scene that names none)
//   show=TEXT   wait for the first moment the screen shows TEXT, its lines
//               ("\n") on rows one below the other from one column; the
//               output is followed byte by byte, so the moment is the same
//               in every run however fast the program went
#pragma once

#include <string>
#include <vector>

#include "picture.h"

struct Scene {
  std::string name;                  // the picture's file name, without .svg or .txt
  std::string program;               // a built program
  std::vector<std::string> args;
  std::vector<std::string> samples;  // copied from the samples directory first
  std::vector<std::string> steps;
};

// The README's pictures.
const std::vector<Scene>& Scenes();

// Runs the scene with the sample files of samples_dir; false with a reason
// in error when a step fails or the steps are not understood.
bool Shoot(const Scene& scene, const std::string& samples_dir, Picture& picture, std::string& error);

// TEXT of a step with its escapes turned into bytes; false if one is bad.
bool Unescape(const std::string& text, std::string& bytes);
