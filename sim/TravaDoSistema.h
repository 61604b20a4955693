// The network's lock inside our LUMQSB32.DLL: the system's own critical
// section, the lock of the programs the DLL lives in, recursive by nature
// and needing no thread library of ours.
#pragma once

#include <windows.h>

#include "Fechadura.h"

namespace kova {

class SecaoCritica final : public Fechadura {
 public:
  SecaoCritica() { InitializeCriticalSection(&secao_); }
  ~SecaoCritica() override { DeleteCriticalSection(&secao_); }
  SecaoCritica(const SecaoCritica&) = delete;
  SecaoCritica& operator=(const SecaoCritica&) = delete;

  void lock() override { EnterCriticalSection(&secao_); }
  void unlock() override { LeaveCriticalSection(&secao_); }
  bool try_lock() override { return TryEnterCriticalSection(&secao_) != FALSE; }
  std::uintptr_t ThreadAtual() const override { return GetCurrentThreadId(); }

 private:
  CRITICAL_SECTION secao_;
};

}  // namespace kova
