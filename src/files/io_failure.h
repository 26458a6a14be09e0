#pragma once
// A failed file operation: its error code and where it stands. The operation
// that fails throws it; the program writes the "Runtime error" line and ends
// with the code, in one place above every file operation.
#include <cstdint>

#include "files/error_codes.h"

namespace zentilo {

// Where a file operation stands, shown as SSSS:OOOO in the error line: the
// first group names the file, the second the step, so that a user reporting
// the line tells exactly which operation failed.
struct IoLocation {
    std::uint16_t file;
    std::uint16_t step;
};

namespace iofile {
// The save set's three files (savefiles/save_set.h names them).
constexpr std::uint16_t settings = 0x0001;
constexpr std::uint16_t field = 0x0002;
constexpr std::uint16_t counter = 0x0003;
constexpr std::uint16_t helpText = 0x0004;  // zentilo.txt
constexpr std::uint16_t saveDirectory = 0x0005;  // the directory that holds the save files
constexpr std::uint16_t rescueDirectory = 0x0006;  // a rescue set's directory, and its zentilo.rescue
}  // namespace iofile

namespace iostep {
constexpr std::uint16_t loadOpen = 0x0010;
constexpr std::uint16_t loadRead = 0x0011;
constexpr std::uint16_t loadClose = 0x0012;
constexpr std::uint16_t loadLock = 0x0013;     // the directory opened and locked for the reads
constexpr std::uint16_t loadRecover = 0x0014;  // an interrupted save finished before the reads
constexpr std::uint16_t loadLockWait = 0x0015;  // another program held the directory's lock too long
constexpr std::uint16_t saveCheck = 0x0020;   // may the existing file be written?
constexpr std::uint16_t saveCreate = 0x0021;  // the temporary beside it
constexpr std::uint16_t saveMode = 0x0022;    // the temporary takes the old file's mode
constexpr std::uint16_t saveWrite = 0x0023;
constexpr std::uint16_t saveFlush = 0x0024;
constexpr std::uint16_t saveClose = 0x0025;
constexpr std::uint16_t saveRename = 0x0026;  // the temporary replaces the file
constexpr std::uint16_t saveOpen = 0x0027;    // written in place: the file itself opened for writing
constexpr std::uint16_t saveCut = 0x0028;     // written in place: cut to the record's length
constexpr std::uint16_t saveSyncDirectory = 0x0029;  // the directory's new names down to the disk
constexpr std::uint16_t saveLock = 0x002A;           // the directory opened and locked for the save
constexpr std::uint16_t saveRecover = 0x002B;        // an interrupted save finished before this one
constexpr std::uint16_t saveKeep = 0x002C;           // the old file kept aside under a second name
constexpr std::uint16_t saveLockWait = 0x002D;       // another program held the directory's lock too long
constexpr std::uint16_t rescueMake = 0x0040;  // a rescue set's directory made
constexpr std::uint16_t helpOpen = 0x0030;
constexpr std::uint16_t helpRead = 0x0031;
constexpr std::uint16_t helpClose = 0x0032;
}  // namespace iostep

struct IoFailure {
    IoErrorCode code;
    IoLocation where;
};

// Returns at once for code 0; otherwise throws IoFailure.
inline void stopOnIoError(IoErrorCode code, IoLocation where) {
    if (code != kIoOk) throw IoFailure{code, where};
}

}  // namespace zentilo
