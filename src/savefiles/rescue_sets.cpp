/*
 * Keeps save sets in dated directories under one root, lists them and removes the oldest.
 * keepRescueSet makes a new directory, saves the set in it through PosixSaveStore, adds the note
 * and then trims the list. The directory name carries the time, so sorting names sorts by age, and
 * a set without its note can still be listed. saveKeepingOld hangs keepRescueSet into an ordinary
 * save, between reading the old set and writing the new one. Failures while writing throw, whereas
 * listing and removing pass over what they cannot read or delete.
 */
#include "savefiles/rescue_sets.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <regex>

#include "files/directory_lock.h"
#include "files/file_replacement.h"
#include "files/interrupted_call.h"
#include "files/io_failure.h"
#include "files/raw_file.h"
#include "savefiles/posix_save_store.h"

namespace zentilo {
namespace {

// A rescue set's directory: the time and the process.
const std::regex kRescueName(R"(\d{8}T\d{6}Z-\d+(-\d+)?)");

// A name as a pattern that matches it alone.
std::string literally(std::string_view name) {
    // Escapes the dot, which would otherwise match any character: "zentilo.rescue" becomes
    // "zentilo\.rescue". A file name with another pattern character would need that one escaped
    // too.
    std::string pattern;
    for (char c : name) {
        if (c == '.') pattern += '\\';
        pattern += c;
    }
    return pattern;
}

// What a rescue set's directory may hold: its files, and the names a save
// of it makes for a moment (save_record.h).
const std::regex& rescueFile() {
    // Built once, at the first call. "zentilo.rescue" and "zentilo.rescue.4242.tmp" match,
    // "zentilo.rescue.bak" does not.
    static const std::regex pattern("(" + literally(kSettingsFileName) + "|" + literally(kFieldFileName) + "|" +
                                    literally(kCounterFileName) + "|" + literally(kRescueAboutName) +
                                    R"()(\.\d+\.(tmp|old|rec))?)");
    return pattern;
}

std::string joined(const std::string& directory, const std::string& name) {
    return directory.ends_with('/') ? directory + name : directory + "/" + name;
}

void stopOnDirectory(int error, IoAction action, const std::string& path, std::uint16_t step) {
    stopOnIoError(ioErrorCode(error, action, path), {iofile::rescueDirectory, step});
}

// The directory and its parents, each made where missing, for the player
// alone.
void makeDirectories(FileCalls& calls, const std::string& path) {
    // Goes through the path one slash at a time: "/a/b" gives "", which is skipped, then "/a",
    // then "/a/b". The last part has no slash after it, so the end of the path stands in for one.
    std::string built;
    for (std::size_t start = 0; start <= path.size();) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        built = path.substr(0, slash);
        start = slash + 1;
        if (built.empty()) continue;
        // A directory that already exists is accepted, also when another program made it a moment
        // ago.
        if (retryInterrupted(calls, [&] { return calls.mkdir(built.c_str(), 0700); }) != 0 && errno != EEXIST) {
            stopOnDirectory(errno, IoAction::open, built, iostep::rescueMake);
        }
    }
}

std::string utcTime(std::time_t now, const char* format) {
    std::tm utc{};
    gmtime_r(&now, &utc);
    // The longest text made here, "2026-12-26 02:40:00 UTC", has 23 characters and its end mark,
    // so it fits.
    char text[32];
    std::strftime(text, sizeof text, format, &utc);
    return text;
}

std::string timeName(std::time_t now) { return utcTime(now, "%Y%m%dT%H%M%SZ"); }
std::string readableTime(std::time_t now) { return utcTime(now, "%Y-%m-%d %H:%M:%S UTC"); }

// A directory of its own for the new set: made here, so no other program
// writes in it.
std::string makeSetDirectory(FileCalls& calls, const std::string& root, std::time_t now) {
    makeDirectories(calls, root);
    const std::string base = joined(root, timeName(now) + "-" + std::to_string(::getpid()));
    // A second set by the same process in the same second finds its name taken and gets "-2", then
    // "-3", up to "-100". mkdir fails on an existing name, so success proves the directory is new.
    for (int n = 1;; ++n) {
        std::string path = n == 1 ? base : base + "-" + std::to_string(n);
        if (retryInterrupted(calls, [&] { return calls.mkdir(path.c_str(), 0700); }) == 0) return path;
        // Any error but a taken name stops at once, and so does the hundredth taken name, which
        // bounds the loop.
        if (errno != EEXIST || n == 100) stopOnDirectory(errno, IoAction::open, path, iostep::rescueMake);
    }
}

std::string currentDirectory() {
    std::string path(4096, '\0');
    if (::getcwd(path.data(), path.size()) == nullptr) return "(unknown)";
    // The buffer was made full size for getcwd; this cuts it at the end mark, so the zeros do not
    // get into the note.
    path.resize(path.find('\0'));
    return path;
}

// One "key value" line for each entry, as field() reads them back. A value must hold no line
// break, since field() stops at the first one.
std::string aboutText(const SaveBytes& bytes, const std::string& ending, std::time_t now) {
    return "made " + readableTime(now) + "\nstarted-in " + currentDirectory() + "\ngeneration " +
           std::to_string(counterOf(bytes)) + "\nending " + ending + "\n";
}

std::string readSmallFile(FileCalls& calls, const std::string& path) {
    RawFile file(calls);
    // A note that cannot be opened counts as empty, so one damaged set does not stop the whole
    // list.
    if (file.open(path, O_RDONLY) != kIoOk) return {};
    std::string text;
    char buffer[1024];
    ssize_t got;
    // The size is checked before each read, so an overlong file is cut off soon after 16 KiB. An
    // error ends the loop like the end of the file and keeps what was read.
    while (text.size() < 16 * 1024 && (got = file.readSome(buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<std::size_t>(got));
    }
    return text;
}

// The rest of the line that begins with the key and a blank.
std::string field(const std::string& about, const std::string& key) {
    for (std::size_t start = 0; start < about.size();) {
        // A last line without a line break ends at the end of the text.
        std::size_t end = std::min(about.find('\n', start), about.size());
        std::string_view line(about.data() + start, end - start);
        // The blank belongs to the comparison, so "made" does not match a line beginning
        // "made-up". Key "generation" on "generation 12" gives "12".
        if (line.starts_with(key + " ")) return std::string(line.substr(key.size() + 1));
        start = end + 1;
    }
    return {};
}

std::vector<std::string> setNames(FileCalls& calls, const std::string& root) {
    std::vector<std::string> names;
    if (root.empty() || !listDirectory(calls, root, names)) return {};
    // Entries with other names are neither listed nor counted, and so not removed either.
    std::erase_if(names, [](const std::string& name) { return !std::regex_match(name, kRescueName); });
    // Newest first: the names begin with the time.
    std::sort(names.begin(), names.end(), std::greater<>());
    return names;
}

// Only what a rescue set holds is removed, so a directory someone put other
// things in stays (with those).
void removeSet(FileCalls& calls, const std::string& path) {
    std::vector<std::string> names;
    if (!listDirectory(calls, path, names)) return;
    for (const std::string& name : names) {
        if (!std::regex_match(name, rescueFile())) continue;
        std::string file = joined(path, name);
        retryInterrupted(calls, [&] { return calls.unlink(file.c_str()); });
    }
    // rmdir fails on a directory that still holds something, which is what leaves foreign files in
    // place; the result is ignored on purpose of that.
    retryInterrupted(calls, [&] { return calls.rmdir(path.c_str()); });
}

void removeOldest(FileCalls& calls, const std::string& root) {
    std::vector<std::string> names = setNames(calls, root);
    // The names are newest first, so the surplus starts at index 20: with 21 sets only names[20],
    // the oldest, goes.
    for (std::size_t i = kRescueSetsKept; i < names.size(); ++i) removeSet(calls, joined(root, names[i]));
}

}  // namespace

std::string rescueRoot() {
    const char* state = std::getenv("XDG_STATE_HOME");
    // A relative XDG_STATE_HOME is passed over and HOME is tried, so the root does not depend on
    // the current directory.
    if (state != nullptr && state[0] == '/') return joined(state, "zentilo/rescue");
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return joined(home, ".local/state/zentilo/rescue");
    return {};
}

std::string keepRescueSet(const SaveBytes& bytes, const std::string& ending, FileCalls& calls,
                          const std::string& root) {
    if (root.empty()) stopOnIoError(kPathNotFound, {iofile::rescueDirectory, iostep::rescueMake});
    // Taken once, so the directory's name and the note tell the same time.
    const std::time_t now = std::time(nullptr);
    const std::string directory = makeSetDirectory(calls, root, now);
    // The set goes in before its note: a run killed between the two leaves a whole game that can
    // still be recovered.
    PosixSaveStore(calls, directory).replace(bytes);
    const Replacement about[] = {{joined(directory, kRescueAboutName), iofile::rescueDirectory,
                                  aboutText(bytes, ending, now)}};
    replaceFiles(calls, about);
    // Comes last, so a failure while writing the new set throws before any older one is removed.
    removeOldest(calls, root);
    return directory;
}

std::vector<RescueSet> listRescueSets(FileCalls& calls, const std::string& root) {
    std::vector<RescueSet> sets;
    for (const std::string& name : setNames(calls, root)) {
        RescueSet set;
        set.name = name;
        set.path = joined(root, name);
        const std::string about = readSmallFile(calls, joined(set.path, kRescueAboutName));
        set.made = field(about, "made");
        set.startedIn = field(about, "started-in");
        set.ending = field(about, "ending");
        // A missing or unreadable number gives 0.
        set.generation = std::atoi(field(about, "generation").c_str());
        // Without its note (a run killed between the set and the note), the
        // set itself tells the generation, and its name the time.
        if (about.empty()) {
            const std::string counter = readSmallFile(calls, joined(set.path, kCounterFileName));
            set.generation = counterOf(SaveBytes{std::string(), std::string(), counter});
            // Cuts the fixed places out of the name, which kRescueName has already checked:
            // "20261226T024000Z-4242" gives "2026-12-26 02:40:00 UTC".
            set.made = name.substr(0, 4) + "-" + name.substr(4, 2) + "-" + name.substr(6, 2) + " " +
                       name.substr(9, 2) + ":" + name.substr(11, 2) + ":" + name.substr(13, 2) + " UTC";
            set.startedIn = "unknown";
            set.ending = "unknown";
        }
        sets.push_back(std::move(set));
    }
    return sets;
}

std::string saveKeepingOld(const SaveBytes& bytes, const std::string& directory, const std::string& why,
                           FileCalls& calls, const std::string& root) {
    std::string kept;
    // Called under the directory's lock, before anything is replaced. If the old set cannot be
    // kept, the throw prevents the save and the old set stays.
    PosixSaveStore(calls, directory).replace(bytes, [&](const SaveBytes& old) {
        // A set the same as the new one loses nothing when replaced.
        if (old != bytes) kept = keepRescueSet(old, why, calls, root);
    });
    return kept;
}

}  // namespace zentilo
