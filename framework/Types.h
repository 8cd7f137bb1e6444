// Basic types shared by the whole program.
#pragma once

#include <cstdint>
#include <string>

// The program's strings are single-byte texts in the ANSI code page.
using AnsiString = std::string;
