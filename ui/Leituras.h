// What the three tick routines share: the terminal number read afresh in each
// tick, and the software time-out of the timed readings.
#pragma once

#include <cstdint>
#include <optional>

class TfrmPrincipal;

// The terminal number for this tick. When the text of txtIdTerminal is not a
// number, the tick must end here (the timer stays on): the result is empty,
// and the conversion error goes to the error report once per reading, not
// once per tick, since ticks go on under the open report.
std::optional<std::int32_t> TerminalDoTick(const TfrmPrincipal& form);

// The terminal number at the start of a reading. A conversion error goes on
// to the click's error report and counts as this reading's report, so the
// ticks that follow stay silent about the same text.
std::int32_t TerminalDoInicio(const TfrmPrincipal& form);

// Called by every start of a reading: its first conversion failure in a tick
// will be reported again.
void NovaLeitura();

// More than 60 whole seconds (local wall clock, without sign, truncated)
// since InicioLeitura.
bool TempoEsgotado();
