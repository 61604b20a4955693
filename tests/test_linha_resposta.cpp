// The line the log shows for what a framed reply stored before a line end
// (or before ETX).
#include <gtest/gtest.h>

#include <string>

#include "LinhaResposta.h"

TEST(LinhaResposta, DropsZeroBytesThenTheCrAndAnLfJustBeforeIt) {
  using namespace std::string_literals;
  struct Caso {
    std::string guardado;
    std::string linha;
  } casos[] = {
      {"AB\n\r"s, "AB"s},                          // LF CR: the two line-end bytes
      {"AB\r"s, "AB"s},                            // CR alone: the B is a real character
      {"\r"s, ""s},
      {"\n\r"s, ""s},
      {"A\r"s, "A"s},
      {""s, ""s},
      {"A\0B\0\n\r"s, "AB"s},                      // pauses of the terminal inside the line
      {"AB\n\0\0\r"s, "AB"s},                      // a pause between LF and CR
      {"\0\0\0\r"s, ""s},
      {"A\n\n\r"s, "A\n"s},                        // only the LF next to the CR is a line end
      {"A\nB\n\r"s, "A\nB"s},
      {"AB\r\n\r"s, "AB\r"s},                      // only the CR at the end is cut
      {"A\x02\x1b\x01" "B\n\r"s, "A\x02\x1b\x01" "B"s},  // STX, ESC and 1 are characters here
      {"\xC9\xE7\xFF\n\r"s, "\xC9\xE7\xFF"s},      // Windows-1252 bytes unchanged
      // What is left before ETX: no CR at its end, so nothing else is cut.
      {"CD"s, "CD"s},
      {"CD\n"s, "CD\n"s},
      {"\0C\0D\0"s, "CD"s},
      {"\0\0"s, ""s},
  };
  for (const auto& caso : casos)
    EXPECT_EQ(LinhaResposta(caso.guardado), caso.linha) << testing::PrintToString(caso.guardado);
}
