// Local date and time, to the millisecond, through a replaceable clock so that
// tests can move time without waiting.
#pragma once

#include <cstdint>
#include <functional>

namespace vcl {

// Local calendar date and time of day, in milliseconds since 1601-01-01.
struct TDateTime {
  std::int64_t milissegundos = 0;
};

// The current local date and time (from the replaceable clock).
TDateTime Now();

// Whole seconds between two moments, without sign, truncated toward zero.
std::int64_t SecondsBetween(TDateTime a, TDateTime b);

// Replaces the clock; an empty function puts the system's local clock back.
void DefineRelogio(std::function<TDateTime()> relogio);

}  // namespace vcl
