// textfix2: the string transformer with the shift measure.
#include "textfix.h"

int main(int argc, char* argv[]) { return textfix::Main(textfix::kTextfix2, argc, argv); }
