#pragma once
// The two sets the tests of an interrupted save use: the old set a directory
// holds, and the game whose save replaces it.
#include "savefiles/save_set.h"
#include "sim/world.h"

namespace zentilo::testing {

// Settings out of the defaults, a field of level 4, generation 42.
inline const SaveBytes kOldSaveBytes = {std::string("\x03\x06\x0C\x18\x07\x01\x02\x01\x00\x00", 10),
                                        std::string(990, '\x04'), std::string("\x2A\x00", 2)};

// The default settings, every level in turn over the field, generation 1234.
inline Game patternedGame() {
    Game game;
    initWorld(game);
    setDefaultSettings(game.settings);
    for (std::size_t i = 0; i < game.liveField.cells.size(); ++i) {
        game.liveField.cells[i] = static_cast<CellLevel>(1 + i % 5);
    }
    game.state.generation = 1234;
    return game;
}

}  // namespace zentilo::testing
