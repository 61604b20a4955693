// Events are closures: an object and one of its member functions, the way the
// form binds each component's event to one of its handlers
// (btnStatus->OnClick = {this, &TfrmPrincipal::btnStatusClick}). Two closures
// are equal when they name the same object and the same member function.
#pragma once

namespace vcl {

class TObject {
 public:
  virtual ~TObject() = default;
};

template <typename... Args>
class TEvent {
 public:
  TEvent() = default;
  template <typename T>
  TEvent(T* objeto, void (T::*metodo)(Args...))
      : objeto_(objeto), metodo_(static_cast<Metodo>(metodo)) {}

  explicit operator bool() const { return objeto_ != nullptr && metodo_ != nullptr; }
  void operator()(Args... args) const { (objeto_->*metodo_)(args...); }
  bool operator==(const TEvent&) const = default;

 private:
  using Metodo = void (TObject::*)(Args...);
  TObject* objeto_ = nullptr;
  Metodo metodo_ = nullptr;
};

using TNotifyEvent = TEvent<TObject*>;

enum class TCloseAction { caNone, caHide, caFree, caMinimize };
using TCloseEvent = TEvent<TObject*, TCloseAction&>;

}  // namespace vcl
