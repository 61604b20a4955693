// A byte string from byte values, zero bytes included: Bytes({2, 'A', 3}).
#pragma once

#include <initializer_list>
#include <string>

inline std::string Bytes(std::initializer_list<int> valores) {
  std::string bytes;
  for (int valor : valores) bytes += static_cast<char>(valor);
  return bytes;
}
