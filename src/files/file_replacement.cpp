#include "files/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <optional>
#include <vector>

#include "files/file_calls.h"
#include "files/io_failure.h"
#include "files/raw_file.h"

namespace zentilo {
namespace {

struct StagedFile {
    const Replacement* target;
    std::string temporary;
    bool temporaryMade = false;
    std::optional<mode_t> oldMode;
    RawFile out;

    void stopOn(IoErrorCode code, std::uint16_t step) const { stopOnIoError(code, {target->fileId, step}); }
};

// Removes the temporaries not yet renamed; runs whether the save ends or a
// stop unwinds through it.
struct TemporaryCleanup {
    std::vector<StagedFile>& files;
    ~TemporaryCleanup() {
        for (StagedFile& file : files) {
            if (!file.temporaryMade) continue;
            file.out = RawFile{};
            fileCalls().unlink(file.temporary.c_str());
        }
    }
};

// Renaming replaces a file whatever its own permission says, so the file is
// first opened for writing without truncating it: that asks the system
// whether the save may overwrite it, and refuses a directory in its place.
void checkWritable(StagedFile& file) {
    RawFile probe;
    IoErrorCode code = probe.open(file.target->path, O_WRONLY | O_NONBLOCK);
    if (code == kFileNotFound) return;
    file.stopOn(code, iostep::saveCheck);
    struct stat info;
    if (::stat(file.target->path.c_str(), &info) == 0) file.oldMode = info.st_mode & 07777;
    file.stopOn(probe.close(), iostep::saveCheck);
}

void createTemporary(StagedFile& file) {
    file.temporary = temporaryPath(file.target->path);
    file.stopOn(file.out.open(file.temporary, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW), iostep::saveCreate);
    file.temporaryMade = true;
    // The new file keeps the old one's permissions, as overwriting it would.
    if (file.oldMode) file.stopOn(file.out.setMode(*file.oldMode), iostep::saveMode);
}

// A write beyond the file size limit must come back as a failed write
// (code 101) instead of killing the program with its temporaries left.
void ignoreFileSizeSignal() {
    struct sigaction ignore{};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, nullptr);
}

}  // namespace

std::string temporaryPath(const std::string& path) {
    return path + "." + std::to_string(::getpid()) + ".tmp";
}

void replaceFiles(std::span<const Replacement> targets) {
    ignoreFileSizeSignal();
    std::vector<StagedFile> files;
    files.reserve(targets.size());
    for (const Replacement& target : targets) files.push_back(StagedFile{&target, {}, false, {}, {}});
    TemporaryCleanup cleanup{files};

    for (StagedFile& file : files) checkWritable(file);
    for (StagedFile& file : files) createTemporary(file);
    for (StagedFile& file : files) {
        const std::string& bytes = file.target->bytes;
        file.stopOn(file.out.writeRecord(bytes.data(), bytes.size()), iostep::saveWrite);
    }
    for (StagedFile& file : files) file.stopOn(file.out.flush(), iostep::saveFlush);
    for (StagedFile& file : files) file.stopOn(file.out.close(), iostep::saveClose);
    for (StagedFile& file : files) {
        bool renamed = fileCalls().rename(file.temporary.c_str(), file.target->path.c_str()) == 0;
        if (!renamed) file.stopOn(ioErrorCode(errno, IoAction::rename, file.target->path), iostep::saveRename);
        file.temporaryMade = false;
    }
}

}  // namespace zentilo
