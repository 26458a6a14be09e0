#pragma once
// Writing to the terminal.
#include <cstddef>

namespace zentilo {

constexpr int kInputFd = 0;
constexpr int kOutputFd = 1;

// Writes all bytes to the terminal, retrying after interruptions. Once the
// program is ending on a signal the output gets only a short while, and
// after a hang-up it never waits: the terminal may be gone.
void writeToTerminal(const char* bytes, std::size_t count);

}  // namespace zentilo
