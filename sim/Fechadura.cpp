// The lock a plain program's network gets when it is handed none.
#include "Fechadura.h"

#include <mutex>

namespace kova {
namespace {

class MutexRecursivo final : public Fechadura {
 public:
  void lock() override { mutex_.lock(); }
  void unlock() override { mutex_.unlock(); }
  bool try_lock() override { return mutex_.try_lock(); }

 private:
  std::recursive_mutex mutex_;
};

}  // namespace

std::uintptr_t Fechadura::ThreadAtual() const {
  // Its own variable's place: unique among the threads alive.
  thread_local const char marca = 0;
  return reinterpret_cast<std::uintptr_t>(&marca);
}

std::unique_ptr<Fechadura> FechaduraPadrao() { return std::make_unique<MutexRecursivo>(); }

}  // namespace kova
