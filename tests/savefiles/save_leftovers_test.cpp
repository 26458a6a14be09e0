// Names beside the save set that no whole record of a save proves: a load
// renames none of them in, removes nothing because of them, loads the old
// set whole, and notes each one for the player.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "files/save_record.h"
#include "savefiles/posix_save_store.h"
#include "savefiles/save_set.h"
#include "support/sample_sets.h"
#include "support/scratch_directory.h"

namespace zentilo {
namespace {

using namespace testing;

const SaveBytes& kOldSet = kOldSaveBytes;
const char* const kNames[] = {kSettingsFileName, kFieldFileName, kCounterFileName};

// A record of process 4242 saving the new bytes over the old set.
std::string recordFor(const SaveBytes& bytes) {
    SaveRecord record;
    record.pid = 4242;
    for (int i = 0; i < 3; ++i) {
        record.files.push_back({kNames[i], bytes[i].size(), contentChecksum(bytes[i]), true});
    }
    return recordText(record);
}

struct Leftover {
    const char* name;
    std::map<std::string, std::string> files;  // beside the old set
    std::vector<std::string> noted;            // names the notes must mention
};
void PrintTo(const Leftover& c, std::ostream* out) { *out << c.name; }

const SaveBytes kNewSet = {std::string("\x09\x0E\x12\x16\x00\x00\x00\x00\x01\x01", 10), std::string(990, '\x02'),
                           std::string("\x05\x00", 2)};

const Leftover kLeftovers[] = {
    {"AnEmptyLoneFirstTemporary", {{"zensave.cnf.4242.tmp", ""}}, {"zensave.cnf.4242.tmp"}},
    {"AForeignFieldTemporary", {{"zensave.fld.4242.tmp", std::string(990, '\x05')}}, {"zensave.fld.4242.tmp"}},
    {"ALinkWithNoTemporary", {{"zensave.fld.4242.old", std::string(990, '\x05')}}, {"zensave.fld.4242.old"}},
    {"ATemporaryOfALiveProcess", {{"zensave.gnr.1.tmp", "\x07\x00"}}, {"zensave.gnr.1.tmp"}},
    {"EveryNameOfASaveButNoRecord",
     {{"zensave.cnf.4242.tmp", kNewSet[0]}, {"zensave.fld.4242.tmp", kNewSet[1]}, {"zensave.gnr.4242.tmp", kNewSet[2]}},
     {"zensave.cnf.4242.tmp", "zensave.fld.4242.tmp", "zensave.gnr.4242.tmp"}},
    // As long as the record says, but not what it says: anyone's.
    {"ARecordThatDoesNotMatchItsTemporary",
     {{"zensave.cnf.4242.rec", recordFor(kNewSet)}, {"zensave.cnf.4242.tmp", std::string(10, '\x07')}},
     {"zensave.cnf.4242.tmp"}},
    {"ARecordCutShort",
     {{"zensave.cnf.4242.rec", recordFor(kNewSet).substr(0, 40)}, {"zensave.fld.4242.tmp", kNewSet[1]}},
     {"zensave.cnf.4242.rec", "zensave.fld.4242.tmp"}},
};

class SaveLeftovers : public ::testing::TestWithParam<Leftover> {};

TEST_P(SaveLeftovers, AreLeftAndNotedAndTheOldSetLoads) {
    const Leftover& c = GetParam();
    ScratchDirectory dir;  // entered
    for (int i = 0; i < 3; ++i) dir.writeFile(kNames[i], kOldSet[i]);
    for (const auto& [name, bytes] : c.files) dir.writeFile(name, bytes);
    const auto before = dir.contents();

    FileCalls calls;
    Game loaded;
    initWorld(loaded);
    PosixSaveStore(calls).load(loaded);
    EXPECT_EQ(saveBytesOf(loaded), kOldSet) << "the old set, whole";
    EXPECT_EQ(dir.contents(), before) << "nothing renamed in, nothing removed";
    const std::vector<std::string> notes = calls.takeNotes();
    for (const std::string& name : c.noted) {
        bool said = false;
        for (const std::string& note : notes) said = said || note.find(name) != std::string::npos;
        EXPECT_TRUE(said) << name << " not noted";
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, SaveLeftovers, ::testing::ValuesIn(kLeftovers),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zentilo
