// The lock over the network of terminals, as the model sees it: an interface,
// so that the model stays plain C++ and whoever builds the network hands it
// the lock of the system it runs on (the DLL gives it a critical section,
// TravaDoSistema.h). A plain program that gives none gets the C++ library's
// recursive mutex.
#pragma once

#include <cstdint>
#include <memory>

namespace kova {

// Recursive: a thread that holds it may take it again (the panel reacts to
// its own window messages while it holds it). lock() and unlock() are the
// names std::unique_lock calls; try_lock takes it only when it is free (the
// library's unloading at process end, when an ended thread may hold it).
class Fechadura {
 public:
  virtual ~Fechadura() = default;
  virtual void lock() = 0;
  virtual void unlock() = 0;
  virtual bool try_lock() = 0;
  // The calling thread, as the system that gives the lock tells threads
  // apart: non-zero, different for every thread alive. The network tells
  // by it whose the lock is (FechaduraAvisada.h).
  virtual std::uintptr_t ThreadAtual() const;
};

// The C++ library's recursive mutex, for plain programs.
std::unique_ptr<Fechadura> FechaduraPadrao();

}  // namespace kova
