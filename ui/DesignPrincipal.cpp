// The main window's design table.
#include "DesignPrincipal.h"

#include <array>

namespace {

using vcl::TBorda;
using vcl::TCores;
using vcl::TCursor;
using vcl::TEstiloFonte;
using vcl::TLinhaDesign;
using vcl::TTipo;

constexpr auto kRegular = TEstiloFonte::Regular;
constexpr auto kNegrito = TEstiloFonte::Negrito;
constexpr auto kFace = TCores::FaceDeBotao;
constexpr auto kCampo = TCores::Campo;
constexpr auto kPadrao = TCursor::Padrao;
constexpr auto kMao = TCursor::Mao;
constexpr int kSem = vcl::kSemOrdem;
constexpr auto kEsq = TBorda::Esquerda;
constexpr auto kDir = TBorda::Direita;

// clang-format off
constexpr std::array kComponentes = {
//  name                      kind               parent         left top  width height tab  caption or text                              font      colours cursor  checked edge kept
  TLinhaDesign{L"GroupBox1",             TTipo::GroupBox,    nullptr,       248, 16, 345, 457,  0, L" Dados do Kova Básico ",                    kNegrito, kFace,  kPadrao, false, kEsq},
  TLinhaDesign{L"Label3",                TTipo::Label,       L"GroupBox1",   16, 320, 125, 13, kSem, L"Mensagem para o Display:",                 kRegular, kFace,  kPadrao, false, kDir},
  TLinhaDesign{L"Label5",                TTipo::Label,       L"GroupBox1",  192, 30,  89, 13, kSem, L"Número Kova Básico:",                      kRegular, kFace,  kPadrao, false, kDir},
  TLinhaDesign{L"btnIniciaComunicacao",  TTipo::Button,      L"GroupBox1",   16, 139, 153, 25,  0, L"Iniciar Comunicação",                       kNegrito, kFace,  kMao,    false, kEsq},
  TLinhaDesign{L"btnEncerraComunicacao", TTipo::Button,      L"GroupBox1",  176, 139, 153, 25,  1, L"Encerrar Comunicação",                      kNegrito, kFace,  kMao,    false, kEsq},
  TLinhaDesign{L"GroupBox2",             TTipo::GroupBox,    L"GroupBox1",   16, 56, 313, 73,   2, L" Protocolo ",                               kNegrito, kFace,  kPadrao, false, kEsq},
  TLinhaDesign{L"rdbVT100ESC",           TTipo::RadioButton, L"GroupBox2",   24, 24, 113, 17,   0, L"VT-100 (ESC)",                              kRegular, kFace,  kMao,    false, kEsq},
  TLinhaDesign{L"rdbVT100STX",           TTipo::RadioButton, L"GroupBox2",   24, 44, 113, 17,   1, L"VT-100 (STX/ETX)",                          kRegular, kFace,  kMao,    true, kEsq},
  TLinhaDesign{L"btnStatus",             TTipo::Button,      L"GroupBox1",   16, 171, 153, 25,  3, L"Verificar Dados Terminal",                  kNegrito, kFace,  kMao,    false, kEsq},
  TLinhaDesign{L"txtMensagem",           TTipo::Edit,        L"GroupBox1",  146, 318, 143, 21,  4, L"TESTE DE DISPLAY",                          kRegular, kCampo, kPadrao, false, kEsq},
  TLinhaDesign{L"btnEscreveDisplay",     TTipo::Button,      L"GroupBox1",  176, 344, 153, 25,  5, L"Escrever Display",                          kNegrito, kFace,  kMao,    false, kEsq},
  TLinhaDesign{L"btnLimpaDisplay",       TTipo::Button,      L"GroupBox1",   16, 344, 153, 25,  6, L"Limpar Display",                            kNegrito, kFace,  kMao,    false, kEsq},
  TLinhaDesign{L"btnLerTeclado",         TTipo::Button,      L"GroupBox1",   16, 384, 313, 25,  7, kLegendaLerTeclado,                           kNegrito, kFace,  kMao,    false, kEsq},
  TLinhaDesign{L"txtIdTerminal",         TTipo::Edit,        L"GroupBox1",  288, 28,  41, 21,   8, L"0",                                         kRegular, kCampo, kPadrao, false, kEsq},
  TLinhaDesign{L"btnLerLeitor",          TTipo::Button,      L"GroupBox1",   16, 416, 313, 25,  9, kLegendaLerLeitor,                            kNegrito, kFace,  kMao,    false, kEsq},
  TLinhaDesign{L"GroupBox5",             TTipo::GroupBox,    L"GroupBox1",   16, 208, 313, 97, 10, L" Cursor ",                                  kNegrito, kFace,  kPadrao, false, kEsq},
  TLinhaDesign{L"Label1",                TTipo::Label,       L"GroupBox5",   16, 31,  29, 13, kSem, L"Linha:",                                   kRegular, kFace,  kPadrao, false, kDir},
  TLinhaDesign{L"Label2",                TTipo::Label,       L"GroupBox5",   96, 31,  47, 13, kSem, L"x  Coluna:",                               kRegular, kFace,  kPadrao, false, kDir},
  TLinhaDesign{L"txtLinha",              TTipo::Edit,        L"GroupBox5",   50, 28,  41, 21,   0, L"2",                                         kRegular, kCampo, kPadrao, false, kEsq},
  TLinhaDesign{L"txtColuna",             TTipo::Edit,        L"GroupBox5",  150, 28,  41, 21,   1, L"0",                                         kRegular, kCampo, kPadrao, false, kEsq},
  TLinhaDesign{L"btnPosicionaCursor",    TTipo::Button,      L"GroupBox5",   80, 56, 113, 25,   2, L"Posicionar",                                kNegrito, kFace,  kMao,    false, kEsq},
  TLinhaDesign{L"rdbNormal",             TTipo::RadioButton, L"GroupBox5",  208, 24,  73, 17,   3, L"Normal",                                    kNegrito, kFace,  kMao,    true, kEsq},
  TLinhaDesign{L"rdbPiscante",           TTipo::RadioButton, L"GroupBox5",  208, 41,  81, 17,   4, L"Piscante",                                  kNegrito, kFace,  kMao,    false, kEsq},
  TLinhaDesign{L"GroupBox3",             TTipo::GroupBox,    nullptr,        16, 16, 225, 305,  1, L" Mensagens ",                               kNegrito, kFace,  kPadrao, false, kEsq},
  TLinhaDesign{L"mmoMensagem",           TTipo::Memo,        L"GroupBox3",    8, 24, 209, 233,  0, L"",                                          kRegular, kCampo, kPadrao, false, kEsq},
  TLinhaDesign{L"btnLimpar",             TTipo::Button,      L"GroupBox3",  140, 264, 75, 25,   1, L"Limpar",                                    kNegrito, kFace,  kMao,    false, kEsq},
  TLinhaDesign{L"GroupBox4",             TTipo::GroupBox,    nullptr,        16, 336, 225, 137, 2, L" Envia Texto para Serial ",                 kNegrito, kFace,  kPadrao, false, kEsq},
  TLinhaDesign{L"Label4",                TTipo::Label,       L"GroupBox4",   16, 27,  55, 13, kSem, L"Mensagem:",                                kRegular, kFace,  kPadrao, false, kDir},
  TLinhaDesign{L"txtTexto",              TTipo::Edit,        L"GroupBox4",   80, 24, 129, 21,   0, L"KOVA Basico Lumarq",                        kRegular, kCampo, kPadrao, false, kEsq},
  TLinhaDesign{L"rdbSerial1",            TTipo::RadioButton, L"GroupBox4",   81, 56,  57, 17,   1, L"serial 1",                                  kRegular, kFace,  kPadrao, true, kEsq},
  TLinhaDesign{L"rdbSerial2",            TTipo::RadioButton, L"GroupBox4",  144, 56,  65, 17,   2, L"serial 2",                                  kRegular, kFace,  kPadrao, false, kEsq},
  TLinhaDesign{L"btnEnviar",             TTipo::Button,      L"GroupBox4",   96, 88, 115, 25,   3, L"Enviar",                                    kNegrito, kFace,  kMao,    false, kEsq},
  TLinhaDesign{L"btnSair",               TTipo::Button,      nullptr,       504, 480, 88, 25,   3, L"Sair",                                      kNegrito, kFace,  kMao,    false, kEsq},
};
// clang-format on

}  // namespace

// The window: caption and outer size; the designed left and top are not used,
// as the window is centred on the screen when first shown.
const TLinhaDesign kDesignFormPrincipal{
    L"frmPrincipal", TTipo::Form, nullptr, 233, 160, 618, 547, kSem,
    L"Exemplo de uso do micro-terminal KOVA Básico Lumarq", kRegular, kFace, kPadrao, false, kEsq};

std::span<const TLinhaDesign> DesignComponentesPrincipal() { return kComponentes; }
