// Reads the message font from the non-client metrics.
#include "FonteDaMensagem.h"

#include <cwchar>

#include "BibliotecaDoSistema.h"
#include "Tela.h"

namespace win {

LOGFONTW MedidasDaFonteDaMensagem(int dpi) {
  NONCLIENTMETRICSW metricas{};
  metricas.cbSize = sizeof metricas;
  // Windows 10 1607 and later: the metrics at any DPI. Looked up, since
  // Windows 7 lacks it.
  using ParaDpi = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT, UINT);
  static const auto paraDpi = FuncaoDoSistema<ParaDpi>(L"user32.dll", "SystemParametersInfoForDpi");
  if (paraDpi != nullptr && paraDpi(SPI_GETNONCLIENTMETRICS, sizeof metricas, &metricas, 0, static_cast<UINT>(dpi)))
    return metricas.lfMessageFont;
  if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metricas, &metricas, 0)) {
    metricas.lfMessageFont.lfHeight = MulDiv(metricas.lfMessageFont.lfHeight, dpi, DpiDaTela());
    return metricas.lfMessageFont;
  }
  // No metrics at all: the dialogs' own face at 8 points.
  LOGFONTW padrao{};
  padrao.lfHeight = -MulDiv(8, dpi, 72);
  padrao.lfWeight = FW_NORMAL;
  padrao.lfCharSet = DEFAULT_CHARSET;
  std::wcscpy(padrao.lfFaceName, L"MS Shell Dlg 2");
  return padrao;
}

Fonte FonteDaMensagem(int dpi) {
  const LOGFONTW medidas = MedidasDaFonteDaMensagem(dpi);
  return Fonte(CreateFontIndirectW(&medidas));
}

}  // namespace win
