// choosek: asks for m and k and counts the combinations of m elements taken
// k at a time, tracing every call of the count.
#include <cstdint>
#include <cstdio>

#include "cause.h"
#include "combination.h"
#include "cp866.h"
#include "messages.h"
#include "settings.h"
#include "stdstream.h"
#include "usage.h"

namespace choosek {
namespace {

// Status 1: the input ended, or a read of it failed, before both numbers
// were given, so there is no count to show.
const Message Msg[] = {
    {"OK"},
    {"Ввод закончился, ответа нет."_866, "ended before m and k were given"},
};

const Settings ChoosekSettings = {
    .Name = "choosek",
    .Synopsis = "choosek",
    .Does = "Asks for m and k; counts the combinations of m taken k at a time, step by step.",
    .ResultOnStandardOutput = true,
    .Msg = Msg};

// Shows the prompt and reads one number. A line that holds no number is
// dropped and the prompt shown again, so it cannot be read over and over.
// False at the end of input.
bool Ask(const char* prompt, std::int32_t* answer) {
  for (;;) {
    dos::printf("%s", prompt);
    dos::fflush_stdin();
    int got = dos::scanint(answer);
    if (got == 1) return true;
    if (got == EOF) return false;
    int c;
    do c = dos::getchar();
    while (c != '\n' && c != EOF);
  }
}

bool AskM(std::int16_t* m) {
  for (;;) {
    std::int32_t a;
    if (!Ask("\n Введите m: "_866, &a)) return false;
    if (a > INT16_MAX) {
      dos::printf("\n m должно быть не больше %d!"_866, INT16_MAX);
    } else if (a < 2) {
      dos::printf("%s", "\n m должно быть не меньше 2!"_866);
    } else {
      *m = static_cast<std::int16_t>(a);
      return true;
    }
  }
}

bool AskK(std::int16_t m, std::int16_t* k) {
  for (;;) {
    std::int32_t a;
    if (!Ask("\n Введите k: "_866, &a)) return false;
    if (a >= 1 && a <= m) {
      *k = static_cast<std::int16_t>(a);
      return true;
    }
    dos::printf("\n k должно быть не меньше 1 и не больше %d!"_866, m);
  }
}

}  // namespace
}  // namespace choosek

int main(int argc, char* argv[]) {
  using namespace choosek;
  UseSettings(ChoosekSettings);
  if (Answered(argc, argv)) return 0;
  dos::printf("%s", "\n Число сочетаний из m элеметов по k без повторений;"_866);
  std::int16_t m, k;
  if (!AskM(&m) || !AskK(m, &k)) {
    dos::printf("\n %s", MsgText(1));
    Concerning("standard input");
    Because(dos::stdin_failure());  // a failed read is named by its cause
    Complain(1);
    return 1;
  }
  std::uint64_t l = C(k, m);
  if (Overflow)
    dos::printf("\n Число сочетаний из %d элеметов по %d без повторений больше %llu (переполнение)"_866,
                m, k, static_cast<unsigned long long>(UINT64_MAX));
  else
    dos::printf("\n Число сочетаний из %d элеметов по %d без повторений = %llu"_866, m, k,
                static_cast<unsigned long long>(l));
  return 0;
}
