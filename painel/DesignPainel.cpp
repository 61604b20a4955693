// The panel's design table: where each of its child windows goes, with what
// text, style and font.
#include "DesignPainel.h"

#include <array>

#include "DisplayLcd.h"
#include "Protocolo.h"

namespace kova::painel {
namespace {

constexpr auto kTexto = FonteDoControle::Texto;
constexpr auto kFixa = FonteDoControle::Fixa;

constexpr DWORD kRotulo = SS_LEFT | SS_NOPREFIX;
constexpr DWORD kBotao = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD kVistaPorta = ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL | WS_TABSTOP;
constexpr DWORD kSeletor = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
constexpr DWORD kCampoCodigo = CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP;
constexpr DWORD kCampo = ES_AUTOHSCROLL | WS_TABSTOP;
constexpr DWORD kNumero = ES_AUTOHSCROLL | ES_NUMBER | WS_TABSTOP;
constexpr DWORD kCaixa = BS_AUTOCHECKBOX | WS_TABSTOP;
constexpr DWORD kLista = LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP;
constexpr DWORD kBorda = WS_EX_CLIENTEDGE;

// The keypad: 4 rows of 4 keys, each queuing its byte (its ID is kTecla plus
// the byte).
constexpr int kTeclaLeft = 18, kTeclaTop = 140, kTeclaLargura = 48, kTeclaAltura = 26, kTeclaPasso = 52,
              kTeclaPassoVertical = 30;

constexpr LinhaDesign Tecla(int linha, int coluna, const wchar_t* rotulo, char byte) {
  return {kTecla + static_cast<unsigned char>(byte), L"Button", kTeclaLeft + coluna * kTeclaPasso, kTeclaTop + linha * kTeclaPassoVertical,
          kTeclaLargura, kTeclaAltura, rotulo, kTexto, kBotao, 0};
}

// clang-format off
constexpr std::array kDesign = {
//  id                  class           left top  width height text                                font    style                      extended
  LinhaDesign{0,                 L"Static",       8,  12,  52,  16, L"Terminal:",                        kTexto, kRotulo,                   0},
  LinhaDesign{kTerminal,         L"ComboBox",    62,   8,  50, 160, L"",                                 kTexto, kSeletor,                  0},
  LinhaDesign{kComunicacao,      L"Static",     124,  12, 112,  16, L"",                                 kTexto, kRotulo,                   0},
  LinhaDesign{kProtocolo,        L"Static",     240,  12, 148,  16, L"",                                 kTexto, kRotulo,                   0},
  LinhaDesign{kForma,            L"Button",     392,   8,  70,  22, L"Compacto",                         kTexto, kBotao,                    0},
  LinhaDesign{kDisplay,          kClasseDisplay,  8,  36, 454,  58, L"",                                 kTexto, WS_TABSTOP,                kBorda},
  LinhaDesign{kCursor,           L"Static",       8, 100, 240,  16, L"",                                 kTexto, kRotulo,                   0},
  LinhaDesign{kFila,             L"Static",     262, 100, 200,  16, L"",                                 kTexto, kRotulo,                   0},
  LinhaDesign{0,                 L"Button",       8, 122, 226, 182, L"Teclado",                          kTexto, BS_GROUPBOX,               0},
  LinhaDesign{0,                 L"Static",      18, 269,  30,  16, L"CCD:",                             kTexto, kRotulo,                   0},
  LinhaDesign{kCcd,              L"Edit",        50, 265,  96,  22, L"",                                 kTexto, kCampo,                    kBorda},
  LinhaDesign{kEnviarCcd,        L"Button",     150, 264,  76,  24, L"Enviar CCD",                       kTexto, kBotao,                    0},
  LinhaDesign{0,                 L"Button",     242, 122, 220, 182, L"Leitor código de barras/CMC-7",    kTexto, BS_GROUPBOX,               0},
  LinhaDesign{0,                 L"Static",     252, 142, 100,  16, L"Código:",                          kTexto, kRotulo,                   0},
  LinhaDesign{kCodigo,           L"ComboBox",   252, 160, 200, 120, L"",                                 kTexto, kCampoCodigo,              0},
  LinhaDesign{kLer,              L"Button",     252, 192,  60,  26, L"Ler",                              kTexto, kBotao,                    0},
  LinhaDesign{kEscLeitor,        L"Button",     318, 192,  60,  26, L"ESC",                              kTexto, kBotao,                    0},
  LinhaDesign{kTimeoutLeitor,    L"Button",     384, 192,  68,  26, L"Time-out",                         kTexto, kBotao,                    0},
  LinhaDesign{kEstadoLeitor,     L"Static",     252, 228, 200,  16, L"",                                 kTexto, kRotulo,                   0},
  LinhaDesign{0,                 L"Static",       8, 312, 120,  16, L"Serial 1 (S):",                    kTexto, kRotulo,                   0},
  LinhaDesign{0,                 L"Static",     242, 312, 120,  16, L"Serial 2 (R):",                    kTexto, kRotulo,                   0},
  LinhaDesign{kSerial1,          L"Edit",         8, 330, 226,  66, L"",                                 kFixa,  kVistaPorta,               kBorda},
  LinhaDesign{kSerial2,          L"Edit",       242, 330, 220,  66, L"",                                 kFixa,  kVistaPorta,               kBorda},
  LinhaDesign{0,                 L"Button",       8, 402, 454,  98, L"Falhas do terminal",               kTexto, BS_GROUPBOX,               0},
  LinhaDesign{kPresente,         L"Button",      18, 421,  74,  18, L"Presente",                         kTexto, kCaixa,                    0},
  LinhaDesign{kRuido,            L"Button",     100, 421,  58,  18, L"Ruído:",                           kTexto, kCaixa,                    0},
  LinhaDesign{kValorRuido,       L"Edit",       160, 419,  36,  22, L"255",                              kTexto, kNumero,                   kBorda},
  LinhaDesign{0,                 L"Static",     212, 423, 124,  16, L"Custo por chamada (µs):",          kTexto, kRotulo,                   0},
  LinhaDesign{kCusto,            L"Edit",       338, 419,  56,  22, L"0",                                kTexto, kNumero,                   kBorda},
  LinhaDesign{kAplicarCusto,     L"Button",     398, 418,  56,  24, L"Aplicar",                          kTexto, kBotao,                    0},
  LinhaDesign{kPausa,            L"Button",      18, 447,  74,  24, L"Pausa de",                         kTexto, kBotao,                    0},
  LinhaDesign{kLeiturasPausa,    L"Edit",        96, 448,  40,  22, L"10",                               kTexto, kNumero,                   kBorda},
  LinhaDesign{0,                 L"Static",     140, 452,  60,  16, L"leituras",                         kTexto, kRotulo,                   0},
  LinhaDesign{kRecusar,          L"Button",     212, 447, 140,  24, L"Recusar o byte serial nº",         kTexto, kBotao,                    0},
  LinhaDesign{kEnesimaRecusa,    L"Edit",       356, 448,  40,  22, L"1",                                kTexto, kNumero,                   kBorda},
  LinhaDesign{kEstadoFalhas,     L"Static",      18, 478, 436,  16, L"",                                 kTexto, kRotulo,                   0},
  LinhaDesign{0,                 L"Static",       8, 513,  62,  16, L"Reprodução:",                      kTexto, kRotulo,                   0},
  LinhaDesign{kRitmo,            L"ComboBox",    72, 509,  70, 120, L"",                                 kTexto, kSeletor,                  0},
  LinhaDesign{kAbrir,            L"Button",     148, 508, 104,  24, L"Abrir gravação…",                  kTexto, kBotao,                    0},
  LinhaDesign{kEncerrar,         L"Button",     258, 508,  70,  24, L"Encerrar",                         kTexto, kBotao,                    0},
  LinhaDesign{kAbrirRoteiro,     L"Button",     334, 508,  96,  24, L"Abrir roteiro…",                   kTexto, kBotao,                    0},
  LinhaDesign{kEstadoReproducao, L"Static",       8, 538, 454,  16, L"",                                 kTexto, kRotulo | SS_ENDELLIPSIS,  0},
  LinhaDesign{kDesvio,           L"Static",       8, 556, 454,  16, L"",                                 kTexto, kRotulo | SS_ENDELLIPSIS,  0},
  LinhaDesign{kEstadoRoteiro,    L"Static",       8, 574, 454,  16, L"",                                 kTexto, kRotulo | SS_ENDELLIPSIS,  0},
  LinhaDesign{0,                 L"Static",       8, 602, 200,  16, L"Chamadas à biblioteca:",           kTexto, kRotulo,                   0},
  LinhaDesign{kSalvar,           L"Button",     316, 596,  70,  24, L"Salvar…",                          kTexto, kBotao,                    0},
  LinhaDesign{kLimpar,           L"Button",     392, 596,  70,  24, L"Limpar",                           kTexto, kBotao,                    0},
  LinhaDesign{kChamadas,         L"ListBox",      8, 624, 454,  66, L"",                                 kFixa,  kLista,                    kBorda},
//     row col key       byte
  Tecla(0, 0, L"1",     '1'),            Tecla(0, 1, L"2",     '2'),            Tecla(0, 2, L"3",     '3'),            Tecla(0, 3, L"A",     'A'),
  Tecla(1, 0, L"4",     '4'),            Tecla(1, 1, L"5",     '5'),            Tecla(1, 2, L"6",     '6'),            Tecla(1, 3, L"B",     'B'),
  Tecla(2, 0, L"7",     '7'),            Tecla(2, 1, L"8",     '8'),            Tecla(2, 2, L"9",     '9'),            Tecla(2, 3, L"C",     'C'),
  Tecla(3, 0, L"ESC",   device::kEsc),   Tecla(3, 1, L"0",     '0'),            Tecla(3, 2, L"ENTER", device::kCr),    Tecla(3, 3, L"D",     'D'),
};
// clang-format on

// An EAN-13 (check digit 5) and a cheque's CMC-7 line.
constexpr std::array<const wchar_t*, 2> kCodigosExemplo = {L"7891234567895",
                                                           L"<23707152<0180001955>508000123456:"};

constexpr std::array kRitmos = {OpcaoDeRitmo{L"1×", Ritmo{1.0, false}}, OpcaoDeRitmo{L"2×", Ritmo{2.0, false}},
                                OpcaoDeRitmo{L"10×", Ritmo{10.0, false}}, OpcaoDeRitmo{L"imediata", Ritmo{1.0, true}}};

}  // namespace

std::span<const LinhaDesign> DesignPainel() { return kDesign; }

std::optional<RECT> NaFormaCompacta(const LinhaDesign& linha) {
  // In the full form: the keypad and the reader side by side from this top,
  // the reader from this left; below them the ports, the faults, the trace.
  constexpr LONG kTopoDosGrupos = 122, kLeftDoLeitor = 242, kTopoDasPortas = 304;
  // In the compact form the reader goes below the keypad.
  constexpr LONG kLeitorParaEsquerda = -234, kLeitorParaBaixo = 190;

  RECT lugar{linha.left, linha.top, linha.left + linha.width, linha.top + linha.height};
  if (linha.id == kForma) return RECT{284, 8, 354, 30};
  if (linha.id == kDisplay) return RECT{8, 36, kLarguraClienteCompacta - 8, 94};
  if (lugar.top >= kTopoDasPortas) return std::nullopt;
  if (lugar.left >= kLeftDoLeitor && lugar.top >= kTopoDosGrupos) {
    OffsetRect(&lugar, kLeitorParaEsquerda, kLeitorParaBaixo);
    return lugar;
  }
  if (lugar.right > kLarguraClienteCompacta - 8) return std::nullopt;
  return lugar;
}
std::span<const wchar_t* const> CodigosDeExemplo() { return kCodigosExemplo; }

std::span<const OpcaoDeRitmo> RitmosDaReproducao() { return kRitmos; }

}  // namespace kova::painel
