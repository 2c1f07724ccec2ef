// The count as first written: a plain recursion printing its trace line
// with printf's format, here into a string. The oracle of the program's
// trace, whose repeated subtrees are written from what it formed before.
#pragma once

#include <cstdint>
#include <string>

std::uint64_t PlainC(std::int16_t k, std::int16_t m, std::string& trace);
