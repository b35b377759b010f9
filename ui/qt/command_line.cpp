/*
 * Decides from the arguments whether the program runs or exits at once, printing the help, the
 * version or an error before an exit. The streams and the status come from the caller, which
 * returns that status when told to exit.
 */
#include "ui/qt/command_line.h"

#include <cstring>

namespace talvero {
namespace {

constexpr char kUsage[] =
    "Usage: talvero [--help | --version]\n"
    "TALVERO Media Player: plays MP3 files from a playlist.\n"
    "\n"
    "  --help     print this help and exit\n"
    "  --version  print the version and exit\n"
    "\n"
    "The settings and the playlist are kept in \"Config.dat\" and \"Default.list\"\n"
    "in $XDG_CONFIG_HOME/talvero (~/.config/talvero when XDG_CONFIG_HOME is unset).\n";

}  // namespace

CommandLineAction ReadCommandLine(int argc, const char* const* argv, std::FILE* out, std::FILE* err,
                                  int* exitStatus) {
    *exitStatus = 0;
    // argc may also be 0, and argv[1] is then no argument to read.
    if (argc <= 1) return CommandLineAction::RunProgram;
    const char* first = argv[1];
    if (argc == 2 && std::strcmp(first, "--help") == 0) {
        std::fputs(kUsage, out);
        return CommandLineAction::Exit;
    }
    if (argc == 2 && std::strcmp(first, "--version") == 0) {
        std::fprintf(out, "talvero (TALVERO Media Player) %s\n", TALVERO_VERSION);
        return CommandLineAction::Exit;
    }
    // With two or more arguments, "--help x" reports x, because --help is accepted alone, while "x
    // --help" reports x as the first.
    const char* unexpected = argc == 2 ? first : argv[2];
    if (argc > 2 && std::strcmp(first, "--help") != 0 && std::strcmp(first, "--version") != 0) {
        unexpected = first;
    }
    std::fprintf(err, "talvero: unexpected argument '%s' (try 'talvero --help')\n", unexpected);
    *exitStatus = 2;
    return CommandLineAction::Exit;
}

}  // namespace talvero
