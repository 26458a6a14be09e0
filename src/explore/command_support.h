#pragma once
// What the exploring subcommands share: their messages, their CSV and the
// settings options common to run and sweep.
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "explore/headless_run.h"

namespace zentilo {

inline constexpr int kStatusFailed = 1;
inline constexpr int kStatusUsage = 2;

// "zentilo COMMAND: message" and a pointer to the command's --help; status 2.
int usageError(std::FILE* err, const char* command, const std::string& message);
// "zentilo COMMAND: message"; status 1.
int failure(std::FILE* err, const char* command, const std::string& message);
// The output flushed; a write that did not get out (a full disk, a closed
// pipe) is a failure.
int finishOutput(std::FILE* out, std::FILE* err, const char* command, int status);

// Says where the set that a write replaced was kept.
void tellKept(std::FILE* err, const char* command, const std::string& directory, const std::string& rescueSet);

// The summary's columns, after whatever names the run.
inline constexpr const char* kSummaryColumns = "end,generation,period,level1,level2,level3,level4,level5";
void printSummary(std::FILE* out, const RunSummary& summary);

}  // namespace zentilo
