// choosek's count in its plain form: the recursion of the counting rule,
// each call printing its trace line with printf's format, here into a
// string. choosek/combination.cpp keeps the calls still to be made on a
// stack of its own and writes a repeated small subtree from the text it
// formed the first time; tests/choosek/choosek_test.cpp holds its whole
// transcript to this one.
#pragma once

#include <cstdint>
#include <string>

namespace reference {

std::uint64_t PlainC(std::int16_t k, std::int16_t m, std::string& trace);

}  // namespace reference
