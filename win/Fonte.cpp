// Creates fonts with the defaults every window of ours uses.
#include "Fonte.h"

namespace win {

Fonte CriaFonte(const wchar_t* nome, int altura, int peso, DWORD familia) {
  return Fonte(CreateFontW(altura, 0, 0, 0, peso, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, familia, nome));
}

}  // namespace win
