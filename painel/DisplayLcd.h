// The panel's display: a window that draws a terminal's two lines as its LCD
// shows them, with the cursor under its cell. It takes the keyboard focus and
// hands every typed character to its parent (the panel) as WM_CHAR; Tab
// moves on to the next control.
#pragma once

#include <windows.h>

#include <array>
#include <string>

namespace kova::painel {

inline constexpr wchar_t kClasseDisplay[] = L"KovaSimDisplay";

// What the display shows: the two lines (Windows-1252) and the cursor.
struct ConteudoDisplay {
  std::array<std::string, 2> linhas;
  int linhaCursor = 1;
  int colunaCursor = 0;
  int estiloCursor = 0;

  bool operator==(const ConteudoDisplay&) const = default;
};

// Registers the display's window class in `modulo` (once).
void RegistraDisplay(HINSTANCE modulo);

// Shows `conteudo` on the display; its window text becomes the two lines with
// CR LF between them. Returns false when it was already shown.
bool MostraNoDisplay(HWND display, const ConteudoDisplay& conteudo);

// The pixels per inch of the panel the display is in (the screen's until
// it is told): its font is as large as its designed size at that DPI, or as
// fits its width; it takes it at once.
void DefineDpiDoDisplay(HWND display, int dpi);

// One step of the blinking cursor: the block shows and hides in turn (only
// the blinking style is drawn as a block that blinks).
void PiscaDisplay(HWND display);

}  // namespace kova::painel
