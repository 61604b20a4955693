// Local date and time, to the millisecond, and a monotonic clock for measuring
// how long work takes, both replaceable so that tests can move time without
// waiting.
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

// Microseconds from an arbitrary start, never going back (the performance
// counter); unaffected by changes of the wall clock.
std::int64_t Microssegundos();

// Replaces the monotonic clock; an empty function puts the system's back.
void DefineRelogioMonotonico(std::function<std::int64_t()> relogio);

}  // namespace vcl
