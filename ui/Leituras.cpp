// The terminal number of a tick and of a reading's start, and the software
// time-out shared by the timed readings.
#include "Leituras.h"

#include "Application.h"
#include "Exceptions.h"
#include "TextoParaInteiro.h"
#include "pasPrincipal.h"

namespace {

constexpr std::int64_t kLimiteSegundos = 60;

bool erroDoTickRelatado = false;

}  // namespace

std::optional<std::int32_t> TerminalDoTick(const TfrmPrincipal& form) {
  try {
    return TextoParaInteiro(form.txtIdTerminal->Text());
  } catch (const vcl::EConvertError& erro) {
    if (!erroDoTickRelatado) {
      erroDoTickRelatado = true;
      vcl::Application->ShowException(erro);
    }
    return std::nullopt;
  }
}

std::int32_t TerminalDoInicio(const TfrmPrincipal& form) {
  try {
    return TextoParaInteiro(form.txtIdTerminal->Text());
  } catch (const vcl::EConvertError&) {
    erroDoTickRelatado = true;
    throw;
  }
}

void NovaLeitura() { erroDoTickRelatado = false; }

bool TempoEsgotado() { return vcl::SecondsBetween(vcl::Now(), InicioLeitura) > kLimiteSegundos; }
