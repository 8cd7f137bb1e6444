// The base of the program's exceptions: a message in the ANSI code page. It needs nothing of
// the system, so units that must also build on other platforms (the archive readers) can raise it.
#pragma once

#include "framework/Types.h"

#include <exception>
#include <utility>

class Exception : public std::exception
{
  public:
    explicit Exception(AnsiString Msg) : FMessage(std::move(Msg)) {}
    const AnsiString &Message() const { return FMessage; }
    void SetMessage(const AnsiString &Msg) { FMessage = Msg; }
    const char *what() const noexcept override { return FMessage.c_str(); }

  private:
    AnsiString FMessage;
};
