// The log line of a finished barcode/CMC-7 reading.
#include <gtest/gtest.h>

#include <string>

#include "LinhaLeitura.h"

namespace {

using namespace std::string_literals;

struct Caso {
  std::string leitura;
  std::string linha;
};

const Caso kCasos[] = {
    {"><", "><"},
    {">7891234567895<", ">7891234567895<"},
    {">\0A\0\0B<"s, ">AB<"},                          // ticks that found nothing pending
    {">A\x1b" "B<", ">A[1B]B<"},                     // control bytes made visible
    {">\x01\x02\x03\r\n\x1f<", ">[01][02][03][0D][0A][1F]<"},
    {"> ~\x7f\x80\xe9\xff<", "> ~\x7f\x80\xe9\xff<"},  // from 32 up, as they are
    {">[1B]<", ">[1B]<"},                             // brackets read are left as read
    {">\0<"s, "><"},
    {">", ">"},                                       // a reading that never closed
};

TEST(LinhaDaLeitura, ShowsTheCodeWithoutZeroBytesAndWithControlBytesInHex) {
  for (const auto& [leitura, linha] : kCasos) EXPECT_EQ(LinhaDaLeitura(leitura), linha) << testing::PrintToString(leitura);
}

}  // namespace
