/*
 * Both commands look up the rescue root, list the sets under it and turn the outcome into an exit
 * status. Recovering reads the chosen set whole into memory, then passes the bytes to
 * saveKeepingOld, which writes them here and first keeps a differing set it finds. An IoFailure
 * from either step becomes one line on standard error and status 1.
 */
#include "program/recover_command.h"

#include <cstdio>
#include <optional>
#include <vector>

#include "files/file_calls.h"
#include "files/io_failure.h"
#include "savefiles/rescue_sets.h"
#include "savefiles/posix_save_store.h"
#include "savefiles/save_set.h"

namespace zentilo {
namespace {

int refuse(const std::string& why) {
    std::fprintf(stderr, "zentilo: %s\n", why.c_str());
    return 1;
}

std::string failureLine(const IoFailure& failure) {
    // With a three-digit code the line takes 31 characters and its end mark, so it fits; a code of
    // 2 is shown as 002.
    char line[40];
    std::snprintf(line, sizeof line, "Runtime error %03u at %04X:%04X.", static_cast<unsigned>(failure.code),
                  static_cast<unsigned>(failure.where.file), static_cast<unsigned>(failure.where.step));
    return line;
}

void sayNotes(FileCalls& calls) {
    for (const std::string& note : calls.takeNotes()) std::fprintf(stderr, "zentilo: %s\n", note.c_str());
}

std::optional<RescueSet> chosen(const std::vector<RescueSet>& sets, const std::string& name) {
    // Relies on the list being newest first: an empty name takes the front one, and an empty list
    // gives no set at all.
    if (name.empty()) return sets.empty() ? std::nullopt : std::optional<RescueSet>(sets.front());
    for (const RescueSet& set : sets) {
        if (set.name == name) return set;
    }
    return std::nullopt;
}

constexpr const char* kNoRoot = "no rescue sets: neither XDG_STATE_HOME nor HOME says where they are";

}  // namespace

int recoverCommand(const std::string& name) {
    const std::string root = rescueRoot();
    if (root.empty()) return refuse(kNoRoot);
    FileCalls calls;
    const std::vector<RescueSet> sets = listRescueSets(calls, root);
    std::optional<RescueSet> set = chosen(sets, name);
    if (!set) {
        if (!name.empty()) return refuse("no rescue set '" + name + "' in " + root + " ('zentilo --recover --list' lists them)");
        return refuse("nothing to recover: no rescue sets in " + root);
    }
    try {
        // The bytes must be in memory before the save: keeping the old set may remove the oldest
        // rescue set, which can be the very one being recovered.
        std::optional<SaveBytes> bytes = PosixSaveStore(calls, set->path).read();
        if (!bytes) return refuse("the rescue set " + set->path + " is not whole: nothing was changed here");
        // The same root is passed on, so the replaced set appears in the list the recovered one
        // came from.
        const std::string kept = saveKeepingOld(*bytes, ".", "replaced by zentilo --recover", calls, root);
        sayNotes(calls);
        std::printf("zentilo: the rescue set %s (generation %d) is now the saved game here.\n", set->name.c_str(),
                    counterOf(*bytes));
        // Empty when no whole set stood here, and also when it equalled the recovered one.
        if (!kept.empty()) std::printf("zentilo: the set that was here was kept in %s.\n", kept.c_str());
        // Output that cannot be written gives 1, although the saved game has already been replaced
        // by then.
        return std::fflush(stdout) == 0 ? 0 : 1;
    } catch (const IoFailure& failure) {
        sayNotes(calls);
        return refuse("the set could not be made the saved game here: " + failureLine(failure));
    }
}

int listRescueSetsCommand() {
    const std::string root = rescueRoot();
    if (root.empty()) return refuse(kNoRoot);
    FileCalls calls;
    const std::vector<RescueSet> sets = listRescueSets(calls, root);
    if (sets.empty()) return refuse("nothing to recover: no rescue sets in " + root);
    for (const RescueSet& set : sets) {
        std::printf("%s  %s  generation %d  %s  (in %s)\n", set.name.c_str(), set.made.c_str(), set.generation,
                    set.ending.c_str(), set.startedIn.c_str());
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace zentilo
