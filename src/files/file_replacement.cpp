#include "files/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <deque>
#include <utility>
#include <vector>

#include "files/file_calls.h"
#include "files/io_failure.h"
#include "files/raw_file.h"

namespace zentilo {
namespace {

// As many links as the system itself follows before it gives ELOOP.
constexpr int kMaxLinkHops = 40;

struct StagedFile {
    StagedFile(FileCalls& calls, const Replacement& replacement)
        : target(&replacement), path(replacement.path), out(calls) {}

    const Replacement* target;
    std::string path;  // where the bytes go: the file itself, or the end of its links
    bool exists = false;
    struct stat old{};  // when it exists
    std::string temporary;
    bool temporaryMade = false;
    std::string kept;  // a hard link to the old file while the new set goes in
    bool keptMade = false;
    RawFile out;

    void stopOn(IoErrorCode code, std::uint16_t step) const { stopOnIoError(code, {target->fileId, step}); }
};

// Removes the temporaries not yet renamed and the kept links of the old
// files; runs whether the save ends or a stop unwinds through it.
struct StagingCleanup {
    FileCalls& calls;
    std::vector<StagedFile>& files;
    ~StagingCleanup() {
        for (StagedFile& file : files) {
            if (file.temporaryMade) {
                file.out = RawFile(calls);
                calls.unlink(file.temporary.c_str());
            }
            if (file.keptMade) calls.unlink(file.kept.c_str());
        }
    }
};

// The directory part of a path with its slash, "" for a bare name.
std::string directoryPart(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string directoryOf(const std::string& path) {
    std::string directory = directoryPart(path);
    return directory.empty() ? std::string(".") : directory;
}

// The file a symbolic link leads to, followed to the end of its chain; the
// path itself when it is no link. A link may name a file that does not exist
// yet: a save creates it.
std::string dataPath(FileCalls& calls, const std::string& path) {
    std::string current = path;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat info;
        if (calls.lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
        std::string target(static_cast<std::size_t>(std::max<off_t>(info.st_size, 64)) + 1, '\0');
        ssize_t got;
        while ((got = calls.readlink(current.c_str(), target.data(), target.size())) ==
               static_cast<ssize_t>(target.size())) {
            target.resize(target.size() * 2);
        }
        if (got <= 0) return current;
        target.resize(static_cast<std::size_t>(got));
        current = target.front() == '/' ? target : directoryPart(current) + target;
    }
    return current;
}

// Renaming replaces a file whatever its own permission says, so the file is
// first opened for writing without truncating it: that asks the system
// whether the save may overwrite it, and refuses a directory in its place.
void checkWritable(FileCalls& calls, StagedFile& file) {
    RawFile probe(calls);
    IoErrorCode code = probe.open(file.target->path, O_WRONLY | O_NONBLOCK);
    file.path = dataPath(calls, file.target->path);
    if (code == kFileNotFound) return;
    file.stopOn(code, iostep::saveCheck);
    file.exists = calls.stat(file.path.c_str(), &file.old) == 0;
    file.stopOn(probe.close(), iostep::saveCheck);
}

bool directoryWritable(FileCalls& calls, const std::string& path) {
    return calls.access(directoryOf(path).c_str(), W_OK | X_OK) == 0;
}

// A rename may put a new file in this one's place: its directory may be
// written and, in a sticky directory, the old file is the player's own or
// the directory is (or the player is root).
bool mayRename(FileCalls& calls, const StagedFile& file) {
    if (!directoryWritable(calls, file.path)) return false;
    if (!file.exists) return true;
    struct stat directory;
    if (calls.stat(directoryOf(file.path).c_str(), &directory) != 0) return false;
    if ((directory.st_mode & S_ISVTX) == 0) return true;
    uid_t player = ::geteuid();
    return player == 0 || player == directory.st_uid || player == file.old.st_uid;
}

// Written in place, the file is opened as it stands, or made new where its
// directory allows.
bool mayWriteInPlace(FileCalls& calls, const StagedFile& file) {
    return file.exists || directoryWritable(calls, file.path);
}

void dropKeptFiles(FileCalls& calls, std::vector<StagedFile>& files) {
    for (StagedFile& file : files) {
        if (file.keptMade) calls.unlink(file.kept.c_str());
        file.keptMade = false;
    }
}

// A second name for every old file, under which it survives being renamed
// over; false, with none left, when one cannot be made (a file system
// without hard links, or a link the system refuses).
bool keepOldFiles(FileCalls& calls, std::vector<StagedFile>& files) {
    for (StagedFile& file : files) {
        if (!file.exists) continue;
        file.kept = keptPath(file.path);
        int made = calls.link(file.path.c_str(), file.kept.c_str());
        if (made != 0 && errno == EEXIST) {  // left by an earlier run of the same number
            calls.unlink(file.kept.c_str());
            made = calls.link(file.path.c_str(), file.kept.c_str());
        }
        if (made != 0) {
            dropKeptFiles(calls, files);
            return false;
        }
        file.keptMade = true;
    }
    return true;
}

void createTemporary(StagedFile& file) {
    file.temporary = temporaryPath(file.path);
    file.stopOn(file.out.open(file.temporary, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW), iostep::saveCreate);
    file.temporaryMade = true;
    // The new file keeps the old one's permissions, as overwriting it would.
    if (file.exists) file.stopOn(file.out.setMode(file.old.st_mode & 07777), iostep::saveMode);
}

// Undoes the first `count` renames, last first: each old file back from its
// kept link, each file that was not there before removed. An old file that
// cannot be put back stays under its kept name.
void putBack(FileCalls& calls, std::vector<StagedFile>& files, std::size_t count) {
    while (count-- > 0) {
        StagedFile& file = files[count];
        if (file.keptMade) {
            calls.rename(file.kept.c_str(), file.path.c_str());
            file.keptMade = false;
        } else if (!file.exists) {
            calls.unlink(file.path.c_str());
        }
    }
}

void replaceByRename(FileCalls& calls, std::vector<StagedFile>& files) {
    for (StagedFile& file : files) createTemporary(file);
    for (StagedFile& file : files) {
        const std::string& bytes = file.target->bytes;
        file.stopOn(file.out.writeRecord(bytes.data(), bytes.size()), iostep::saveWrite);
    }
    for (StagedFile& file : files) file.stopOn(file.out.flush(), iostep::saveFlush);
    for (StagedFile& file : files) file.stopOn(file.out.close(), iostep::saveClose);
    for (std::size_t i = 0; i < files.size(); ++i) {
        StagedFile& file = files[i];
        if (calls.rename(file.temporary.c_str(), file.path.c_str()) != 0) {
            IoErrorCode code = ioErrorCode(errno, IoAction::rename, file.path);
            putBack(calls, files, i);
            file.stopOn(code, iostep::saveRename);
        }
        file.temporaryMade = false;
    }
}

// A file written where it stands. The record goes over the old bytes before
// the file is cut to its length, so that an old file at least as long needs
// no more room on the disk.
class InPlaceFile {
public:
    explicit InPlaceFile(FileCalls& calls) : calls_(calls) {}
    InPlaceFile(const InPlaceFile&) = delete;
    InPlaceFile& operator=(const InPlaceFile&) = delete;
    ~InPlaceFile() {
        if (fd_ >= 0) calls_.close(fd_);
    }

    IoErrorCode open(const std::string& path, bool create) {
        path_ = path;
        int flags = O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (create ? O_CREAT : 0);
        fd_ = calls_.open(path.c_str(), flags, 0666);
        return fd_ < 0 ? ioErrorCode(errno, IoAction::open, path) : kIoOk;
    }
    IoErrorCode write(const std::string& bytes) {
        std::size_t done = 0;
        while (done < bytes.size()) {
            ssize_t put = calls_.write(fd_, bytes.data() + done, bytes.size() - done);
            if (put < 0 && errno == EINTR) continue;
            if (put < 0) return ioErrorCode(errno, IoAction::write, path_);
            if (put == 0) return kDiskWriteError;
            done += static_cast<std::size_t>(put);
        }
        return kIoOk;
    }
    IoErrorCode cut(std::size_t length) {
        int result = calls_.ftruncate(fd_, static_cast<off_t>(length));
        return result < 0 ? ioErrorCode(errno, IoAction::write, path_) : kIoOk;
    }
    IoErrorCode flush() { return calls_.fsync(fd_) < 0 ? ioErrorCode(errno, IoAction::flush, path_) : kIoOk; }
    IoErrorCode close() {
        int result = calls_.close(std::exchange(fd_, -1));
        return result < 0 ? ioErrorCode(errno, IoAction::close, path_) : kIoOk;
    }

private:
    FileCalls& calls_;
    int fd_ = -1;
    std::string path_;
};

// Every file is opened before any is changed, so that a refusal (too many
// open files, a file gone since the check) still leaves the old set whole.
void writeInPlace(FileCalls& calls, std::vector<StagedFile>& files) {
    std::deque<InPlaceFile> out;
    for (std::size_t i = 0; i < files.size(); ++i) out.emplace_back(calls);
    for (std::size_t i = 0; i < files.size(); ++i) {
        files[i].stopOn(out[i].open(files[i].target->path, !files[i].exists), iostep::saveOpen);
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        files[i].stopOn(out[i].write(files[i].target->bytes), iostep::saveWrite);
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        files[i].stopOn(out[i].cut(files[i].target->bytes.size()), iostep::saveCut);
    }
    for (std::size_t i = 0; i < files.size(); ++i) files[i].stopOn(out[i].flush(), iostep::saveFlush);
    for (std::size_t i = 0; i < files.size(); ++i) files[i].stopOn(out[i].close(), iostep::saveClose);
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

std::string keptPath(const std::string& path) {
    return path + "." + std::to_string(::getpid()) + ".old";
}

void replaceFiles(FileCalls& calls, std::span<const Replacement> targets) {
    ignoreFileSizeSignal();
    std::vector<StagedFile> files;
    files.reserve(targets.size());
    for (const Replacement& target : targets) files.emplace_back(calls, target);
    StagingCleanup cleanup{calls, files};

    // Everything is decided before anything is made or replaced.
    for (StagedFile& file : files) checkWritable(calls, file);
    auto all = [&](bool (*test)(FileCalls&, const StagedFile&)) {
        return std::all_of(files.begin(), files.end(), [&](const StagedFile& file) { return test(calls, file); });
    };
    const bool byRename = all(mayRename);
    const bool inPlace = all(mayWriteInPlace);
    // Where neither will do, the save goes the way of the renames, and stops
    // where a plain save would too: at the first file it cannot make.
    if ((byRename || !inPlace) && (keepOldFiles(calls, files) || !inPlace)) {
        replaceByRename(calls, files);
    } else {
        writeInPlace(calls, files);
    }
}

}  // namespace zentilo
