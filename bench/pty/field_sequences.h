#pragma once
// The field sequences the benchmarks replay, made by the program's own code:
// its start-up screen, its generator and its generation step, painted into
// the screen model as the loop command paints them.
#include <cstdint>
#include <string_view>

#include "console/console.h"
#include "console/console_device.h"
#include "sim/world.h"

namespace zentilo::bench {

enum class FieldSequence {
    // The first generator field stepped with the limits 11 12 13 14: a
    // quarter to a half of the cells change every generation.
    busy,
    // A field of level 2 stepped with the default limits: it flips between
    // level 2 and level 3, every cell every generation.
    everyCell,
};

std::string_view sequenceName(FieldSequence sequence);

// A console device that shows nothing and has no keys, for a console whose
// painting only goes into its screen model.
class ModelOnlyDevice : public ConsoleDevice {
public:
    void present(ScreenModel&) override {}
    bool keyWaiting() override { return false; }
    std::uint8_t readKey() override;
    void delay(int) override {}
    void waitForKey(int) override {}
};

// A fresh game where the sequence starts, and the console's screen model
// there: the first screen of the program with the sequence's field painted,
// in the loop command.
Game startSequence(Console& console, FieldSequence sequence);

// One generation of the sequence: the program's generation step.
void stepSequence(Game& game, Console& console);

// A sequence played on a console of its own, which paints only its model.
struct SequencePlay {
    explicit SequencePlay(FieldSequence sequence) : console(device), game(startSequence(console, sequence)) {}
    ScreenModel& screen() { return console.model(); }
    void step() { stepSequence(game, console); }

    ModelOnlyDevice device;
    Console console;
    Game game;
};

}  // namespace zentilo::bench
