#pragma once
// The exploring subcommands, each a whole command line of its own with the
// subcommand's name as argv[0]: they print to `out`, tell problems on
// `err`, and return the exit status (0 done, 1 failed, 2 a wrong command
// line, 130 a sweep stopped by Ctrl-C).
#include <cstdio>

namespace zentilo {

// zentilo run: the game stepped without a screen, as CSV.
int runSubcommand(int argc, char** argv, std::FILE* out, std::FILE* err);
// zentilo sweep: every limit set in ranges, on all cores.
int sweepSubcommand(int argc, char** argv, std::FILE* out, std::FILE* err);
// zentilo rle export|import: the save set as extended RLE.
int rleSubcommand(int argc, char** argv, std::FILE* out, std::FILE* err);

}  // namespace zentilo
