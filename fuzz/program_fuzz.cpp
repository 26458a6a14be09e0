// The whole program over the screen model: a save set made from the input is
// written to disk and loaded by the program's own load command, then the rest
// of the input is typed, key code by key code, into the main loop and every
// screen it opens. What must hold for any input: no crash and no undefined
// behaviour (the target is built with ASan and UBSan), the field back in
// 1..5 after every generation step, and limits that start in their order
// 1 <= limit1 < limit2 < limit3 < limit4 <= 44 keep it whatever is typed.
// Every present also goes through the terminal renderer, clipping as it paints, for a
// terminal of a size the input picks, so their bounds are fuzzed too.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "commands/load.h"
#include "console/console.h"
#include "files/file_calls.h"
#include "console/console_device.h"
#include "console/program_exit.h"
#include "terminal/terminal_device.h"
#include "terminal/terminal_renderer.h"
#include "program/main_program.h"
#include "savefiles/posix_save_store.h"
#include "sim/world.h"

namespace {

using namespace zentilo;

void check(bool condition) {
    if (!condition) std::abort();
}

// Thrown when the program wants a key after the input's keys have run out.
struct KeysRunOut {};

// Keys from the input. Before each key, and after the last, keyWaiting says
// "no key" a few times, so that the loop command and the editor's idle blink
// run a few rounds; waits take no time.
class FuzzKeyboard : public ConsoleDevice {
public:
    FuzzKeyboard(std::string_view keys, int columns, int rows)
        : keys_(keys), renderer_(TerminalProfile{}, TerminalSize{columns, rows}) {}

    void present(ScreenModel& model) override {
        output_.clear();
        renderer_.render(model, output_);
    }
    bool keyWaiting() override {
        if (idlePolls_ < kIdlePollsPerKey) {
            ++idlePolls_;
            return false;
        }
        if (next_ >= keys_.size()) throw KeysRunOut{};
        return true;
    }
    std::uint8_t readKey() override {
        if (next_ >= keys_.size()) throw KeysRunOut{};
        idlePolls_ = 0;
        return static_cast<std::uint8_t>(keys_[next_++]);
    }
    void delay(int) override {}
    void waitForKey(int) override {}

private:
    static constexpr int kIdlePollsPerKey = 3;
    std::string_view keys_;
    std::size_t next_ = 0;
    int idlePolls_ = 0;
    TerminalRenderer renderer_;
    std::string output_;
};

void writeFile(const char* name, std::string_view bytes) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool limitsInOrder(const Settings& settings) {
    return 1 <= settings.limit1 && settings.limit1 < settings.limit2 && settings.limit2 < settings.limit3 &&
           settings.limit3 < settings.limit4 && settings.limit4 <= 44;
}

// Four limits in their order, each from one byte.
void orderLimits(std::string& settingsBytes) {
    auto byte = [&](int i) { return static_cast<unsigned char>(settingsBytes[i]); };
    int l1 = 1 + byte(0) % 41;
    int l2 = l1 + 1 + byte(1) % (42 - l1);
    int l3 = l2 + 1 + byte(2) % (43 - l2);
    int l4 = l3 + 1 + byte(3) % (44 - l3);
    const int limits[] = {l1, l2, l3, l4};
    for (int i = 0; i < 4; ++i) settingsBytes[i] = static_cast<char>(limits[i]);
}

// The input: a flags byte, the 10 settings bytes, the 2 counter bytes, the
// terminal's size, a pattern length n and n pattern bytes, then the keys.
// The field file is the pattern repeated over its 990 cells (all level 1 when
// n is 0), so a short input still makes a whole, possibly damaged, field.
struct SaveSet {
    std::string settingsBytes, fieldBytes, counterBytes;
    int columns, rows;
    std::string_view keys;
};

bool parse(std::string_view input, SaveSet& set) {
    constexpr std::size_t kHeader = 1 + 10 + 2 + 2 + 1;
    if (input.size() < kHeader) return false;
    const auto flags = static_cast<unsigned char>(input[0]);
    set.settingsBytes = std::string(input.substr(1, 10));
    if (flags & 1) orderLimits(set.settingsBytes);
    set.counterBytes = std::string(input.substr(11, 2));
    set.columns = 1 + static_cast<unsigned char>(input[13]) % 100;
    set.rows = 1 + static_cast<unsigned char>(input[14]) % 40;
    std::size_t patternLength = static_cast<unsigned char>(input[15]);
    std::string_view pattern = input.substr(kHeader, patternLength);
    set.fieldBytes.assign(kFieldCells, '\x01');
    if (!pattern.empty()) {
        for (int i = 0; i < kFieldCells; ++i) set.fieldBytes[i] = pattern[i % pattern.size()];
    }
    set.keys = input.substr(std::min(input.size(), kHeader + patternLength));
    return true;
}

bool fieldInRange(const Field& field) {
    for (CellLevel level : field.cells) {
        if (level < 1 || level > 5) return false;
    }
    return true;
}

void runPasses(Game& game, Console& console, ProgramFiles files) {
    const bool orderedAtStart = limitsInOrder(game.settings);
    MenuState menu;
    for (bool quit = false; !quit;) {
        const std::int16_t generationBefore = game.state.generation;
        quit = runMainLoopPass(game, menu, console, files);
        // Items 1 and 2 step the field; nothing else in the same pass touches
        // it, and a step always moves the counter.
        const bool stepped = (menu.choice == 1 || menu.choice == 2) && game.state.generation != generationBefore;
        if (stepped) check(fieldInRange(game.liveField));
        if (orderedAtStart) check(limitsInOrder(game.settings));
    }
}

// The program reads and writes its files in the current directory, so the
// run moves to a directory of its own. libFuzzer reads its flags after this
// hook, so the paths it was given (corpus directories, the dictionary, where
// crash inputs go) are made absolute first: they keep meaning what they meant
// where the fuzzer was started, and a crash input is not lost in the
// directory that is removed at the end.
std::vector<std::string> absoluteArguments(int argc, char** argv) {
    static const std::string kPathFlags[] = {"-artifact_prefix=", "-exact_artifact_path=", "-dict=",
                                             "-features_dir=", "-merge_control_file="};
    const std::string here = std::filesystem::current_path().string() + "/";
    std::vector<std::string> arguments{argv[0]};
    bool artifactPrefix = false;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (argument.empty() || argument[0] != '-') {
            argument = std::filesystem::absolute(argument).string();
        }
        for (const std::string& flag : kPathFlags) {
            if (argument.rfind(flag, 0) != 0 || argument.size() == flag.size()) continue;
            if (argument[flag.size()] != '/') argument.insert(flag.size(), here);
            artifactPrefix = artifactPrefix || flag == kPathFlags[0];
        }
        arguments.push_back(argument);
    }
    if (!artifactPrefix) arguments.push_back("-artifact_prefix=" + here);
    return arguments;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static std::vector<std::string> arguments = absoluteArguments(*argc, *argv);
    static std::vector<char*> pointers;
    for (std::string& argument : arguments) pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    *argc = static_cast<int>(arguments.size());
    *argv = pointers.data();

    static std::string directory = (std::filesystem::temp_directory_path() / "zentilo-fuzz-XXXXXX").string();
    if (mkdtemp(directory.data()) == nullptr || chdir(directory.c_str()) != 0) std::abort();
    std::atexit([] { std::filesystem::remove_all(directory); });
    // Lines of the help text with control bytes and a long one, so that the
    // viewer pages through something.
    writeFile("zentilo.txt", std::string("Apua\r\nESC \x1b[2J and BEL \x07\r\n") + std::string(300, 'x') +
                                 "\r\nline feed\nalone\r\n\x1a never shown");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SaveSet set;
    if (!parse(std::string_view(reinterpret_cast<const char*>(data), size), set)) return 0;
    writeFile("zensave.cnf", set.settingsBytes);
    writeFile("zensave.fld", set.fieldBytes);
    writeFile("zensave.gnr", set.counterBytes);

    // A keyboard, a console and a game of this input's own: nothing is left
    // over from the inputs before it, the generator's sequence included.
    FuzzKeyboard keyboard(set.keys, set.columns, set.rows);
    Console console(keyboard);
    Game game;
    FileCalls files;
    PosixSaveStore saves(files);
    try {
        stopOnFailedFileOperation(console, [&] {
            startUp(game, console);
            loadGame(game, console, saves);
            runPasses(game, console, ProgramFiles{files, saves});
        });
    } catch (const KeysRunOut&) {
    } catch (const ProgramExit&) {
        // A file error ends the program as it would on a terminal.
    }
    return 0;
}
