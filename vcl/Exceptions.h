// The errors the program raises. Every one derives from Exception, whose
// message is a Windows-1252 text; the application's error report shows it.
#pragma once

#include <exception>

#include "AnsiString.h"

namespace vcl {

class Exception : public std::exception {
 public:
  explicit Exception(AnsiString message) : message_(std::move(message)) {}
  const AnsiString& Message() const { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  AnsiString message_;
};

// A text that is not a valid number.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// The system could not give a resource (for example a timer).
class EOutOfResources : public Exception {
 public:
  using Exception::Exception;
};

}  // namespace vcl
