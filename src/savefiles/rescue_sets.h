#pragma once
// Rescue sets: a game that would otherwise be lost (the program ending in
// any way but the confirmed quit while the game is changed) or a save set
// about to be replaced, kept as a save set of its own in a directory of its
// own under ${XDG_STATE_HOME:-$HOME/.local/state}/zentilo/rescue/, named
// by the time (UTC) and the process: 20261226T024000Z-4242. Beside the three
// save files each holds "zentilo.rescue", a few lines saying when it was
// made, in which directory the program ran, the generation and the ending.
// Every set is written the way a save is (save_set.h), and only the newest
// 20 are kept.
#include <ctime>
#include <string>
#include <vector>

#include "files/file_calls.h"
#include "savefiles/save_set.h"
#include "sim/world.h"

namespace zentilo {

inline constexpr std::size_t kRescueSetsKept = 20;
inline constexpr const char* kRescueAboutName = "zentilo.rescue";

// The directory of the rescue sets; empty when neither XDG_STATE_HOME (an
// absolute path) nor HOME says where it is.
std::string rescueRoot();

struct RescueSet {
    std::string name;       // its directory's name under the root
    std::string path;       // the directory itself
    std::string made;       // "2026-12-26 02:40:00 UTC"
    std::string startedIn;  // the directory the program ran in
    std::string ending;     // what made it
    int generation = 0;
};

// Keeps the bytes as a new rescue set under the root (made, with its
// parents, where missing) and removes the oldest beyond kRescueSetsKept.
// Returns the new set's directory. A failure throws IoFailure.
std::string keepRescueSet(const SaveBytes& bytes, const std::string& ending, FileCalls& calls,
                          const std::string& root = rescueRoot());

// The rescue sets under the root, newest first; none when there is no root.
std::vector<RescueSet> listRescueSets(FileCalls& calls, const std::string& root = rescueRoot());

// Writes the game as the save set of the directory ("." the current one),
// the way a save does; a whole set that stood there is first kept as a
// rescue set, with `why` as its ending, so that nothing is lost. Returns the
// rescue set's directory, or "" when there was no set. A failure throws
// IoFailure.
std::string saveKeepingOld(const SaveBytes& bytes, const std::string& directory, const std::string& why,
                           FileCalls& calls, const std::string& root = rescueRoot());
inline std::string saveGameKeepingOld(const Game& game, const std::string& directory, const std::string& why,
                                      FileCalls& calls, const std::string& root = rescueRoot()) {
    return saveKeepingOld(saveBytesOf(game), directory, why, calls, root);
}

}  // namespace zentilo
