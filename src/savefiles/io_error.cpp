/*
 * Prints the error line for a failed file call and throws ProgramExit with its code; kIoOk returns
 * at once, so callers can pass every result unchecked.
 */
#include "savefiles/io_error.h"

#include <cstdio>

#include "console/console.h"
#include "console/program_exit.h"

namespace zentilo {

void stopOnIoError(IoErrorCode code, IoLocation where) {
    if (code == kIoOk) return;
    char line[40];
    std::snprintf(line, sizeof line, "Runtime error %03u at %04X:%04X.", static_cast<unsigned>(code),
                  static_cast<unsigned>(where.file), static_cast<unsigned>(where.step));
    writeText(line);
    writeLineEnd();
    throw ProgramExit{code};
}

}  // namespace zentilo
