// textfix: the string transformer with the position measure.
#include "textfix.h"

int main(int argc, char* argv[]) { return textfix::Main(textfix::kTextfix, argc, argv); }
