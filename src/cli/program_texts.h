#pragma once
// What --help and --version print, in the forms GNU tools use: the usage
// ends with where to report a fault, the version names the copyright, the
// licence and that there is no warranty.
#include <span>
#include <string>

#include "cli/command_line.h"

namespace zentilo {

// The program's usage, with a line for each subcommand.
std::string programUsage(std::span<const Subcommand> subcommands);

// A subcommand's usage, ending as the program's does.
std::string commandUsage(const Subcommand& subcommand);

std::string versionText();

}  // namespace zentilo
