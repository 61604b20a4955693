// Design values of the main window: the form's own row, then one row per
// component in the order they are created.
#pragma once

#include <span>

#include "Design.h"

extern const vcl::TLinhaDesign kDesignFormPrincipal;
std::span<const vcl::TLinhaDesign> DesignComponentesPrincipal();
