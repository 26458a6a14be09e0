#include "cli/subcommands.h"

namespace zentilo {

// A new subcommand is one row here: {"name", "what it does", its option
// rows, its usage text, its handler}.
std::span<const Subcommand> programSubcommands() {
    return {};
}

}  // namespace zentilo
