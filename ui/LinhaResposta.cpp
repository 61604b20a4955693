// The log line of a framed reply: the bytes stored since the last line end.
#include "LinhaResposta.h"

#include "Protocolo.h"

std::string LinhaResposta(std::string_view guardado) {
  std::string linha;
  linha.reserve(guardado.size());
  for (char byte : guardado)
    if (byte != '\0') linha += byte;
  if (linha.ends_with(device::kCr)) {
    linha.pop_back();
    if (linha.ends_with(device::kLf)) linha.pop_back();
  }
  return linha;
}
