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

bool IsOption(const char* argument, const char* option) {
    return std::strcmp(argument, option) == 0;
}

}  // namespace

CommandLineAction ReadCommandLine(int argc, const char* const* argv, std::FILE* out, std::FILE* err,
                                  int* exitStatus) {
    *exitStatus = 0;
    if (argc <= 1) return CommandLineAction::RunProgram;
    if (argc == 2 && IsOption(argv[1], "--help")) {
        std::fputs(kUsage, out);
        return CommandLineAction::Exit;
    }
    if (argc == 2 && IsOption(argv[1], "--version")) {
        std::fprintf(out, "talvero (TALVERO Media Player) %s\n", TALVERO_VERSION);
        return CommandLineAction::Exit;
    }
    // The first argument that is not one of the two, or else the second of two options.
    const char* unexpected = argv[argc > 2 ? 2 : 1];
    for (int i = 1; i < argc; i++) {
        if (!IsOption(argv[i], "--help") && !IsOption(argv[i], "--version")) {
            unexpected = argv[i];
            break;
        }
    }
    std::fprintf(err, "talvero: unexpected argument '%s' (try 'talvero --help')\n", unexpected);
    *exitStatus = 2;
    return CommandLineAction::Exit;
}

}  // namespace talvero
