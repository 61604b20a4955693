// Design values of the main window: the form's own row, then one row per
// component in the order they are created.
#pragma once

#include <span>

#include "Design.h"

// The reader buttons' captions at rest: their design captions, which a
// reading's toggle puts back.
inline constexpr wchar_t kLegendaLerTeclado[] = L"Ativar Leitura Teclado/CCD";
inline constexpr wchar_t kLegendaLerLeitor[] = L"Ativar Leitura Código Barras/CMC-7";

extern const vcl::TLinhaDesign kDesignFormPrincipal;
std::span<const vcl::TLinhaDesign> DesignComponentesPrincipal();
