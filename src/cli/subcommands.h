#pragma once
// The subcommands the program knows: a first word on the command line that
// is not an option picks one of these by name. Each is a row of the table in
// subcommands.cpp, with its own options, usage and handler.
#include <span>

#include "cli/command_line.h"

namespace zentilo {

std::span<const Subcommand> programSubcommands();

}  // namespace zentilo
