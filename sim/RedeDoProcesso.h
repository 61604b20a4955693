// The one network of virtual terminals of our LUMQSB32.DLL, which every
// exported function uses (defined with the exports).
#pragma once

#include "Rede.h"

namespace kova {

Rede& RedeDoProcesso();

}  // namespace kova
