// Design values of the panel, as data: its client size and one row per child
// window in the order they are created, as the program's window holds its own
// design. Sizes are in pixels at 96 pixels per inch.
#pragma once

#include <windows.h>

#include <optional>
#include <span>

#include "ControlesPainel.h"
#include "Reproducao.h"

namespace kova::painel {

inline constexpr int kLarguraCliente = 470;
inline constexpr int kAlturaCliente = 698;
// The compact form: the terminal, the display (narrower, its font as large
// as fits), the keypad and, below it, the reader.
inline constexpr int kLarguraClienteCompacta = 362;
inline constexpr int kAlturaClienteCompacta = 502;

enum class FonteDoControle { Texto, Fixa };  // Fixa: the fixed-pitch font of the ports and the trace

// One child window of the panel.
struct LinhaDesign {
  int id;                   // its control ID, 0 for a label or group box nobody looks up
  const wchar_t* classe;    // the window class
  int left;
  int top;
  int width;
  int height;
  const wchar_t* texto;
  FonteDoControle fonte;
  DWORD estilo;             // besides WS_CHILD | WS_VISIBLE
  DWORD estiloEstendido;
};

// Every child of the panel, the keypad's keys last. Group boxes come before
// what they hold, so that they lie beneath it; the order is also the Tab
// order.
std::span<const LinhaDesign> DesignPainel();

// Where a child of the panel goes in the compact form (client pixels at 96
// pixels per inch); nothing when it is hidden there.
std::optional<RECT> NaFormaCompacta(const LinhaDesign& linha);

// The codes the reader's field offers.
std::span<const wchar_t* const> CodigosDeExemplo();

// The speeds the replay's selector offers, the first chosen at the start.
struct OpcaoDeRitmo {
  const wchar_t* texto;
  Ritmo ritmo;
};
std::span<const OpcaoDeRitmo> RitmosDaReproducao();

}  // namespace kova::painel
