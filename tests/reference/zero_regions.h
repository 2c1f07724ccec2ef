// A model of zerozone's count: the regions of zeros (cells touching by a
// side or a corner), each filled from a cell not yet reached, sharing
// nothing with zerozone/zerozone.cpp's labelling. tests/zerozone/
// area_test.cpp and fuzz/intmatrix_fuzz.cpp hold Area to it.
#pragma once

#include <vector>

namespace reference {

// m: the rows of the matrix, all of one length.
int ZeroRegions(const std::vector<std::vector<int>>& m);

}  // namespace reference
