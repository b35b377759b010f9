// The Linux program's command line: "--help" and "--version" as Linux users expect; it takes
// nothing else.
#pragma once

#include <cstdio>

namespace talvero {

enum class CommandLineAction { RunProgram, Exit };

// Reads the arguments. For "--help" or "--version" prints to out and gives Exit with status 0;
// for anything else given, one line on err and status 2.
CommandLineAction ReadCommandLine(int argc, const char* const* argv, std::FILE* out, std::FILE* err,
                                  int* exitStatus);

}  // namespace talvero
