/*
 * Gives a game its starting values: initWorld resets cells, counter and modified mark,
 * setDefaultSettings only the settings, and neither touches the random sequence.
 */
#include "sim/world.h"

namespace zentilo {

Game::Game() {
    initWorld(*this);
    setDefaultSettings(settings);
}

void initWorld(Game& game) {
    game.state.generation = 0;
    game.priorField.fill(1);
    game.liveField.fill(1);
    game.startField.fill(1);
    game.state.modified = false;
}

void restoreStart(Game& game) {
    game.state.generation = 0;
    game.liveField = game.startField;
}

void setDefaultSettings(Settings& settings) {
    settings = Settings{9, 14, 18, 22, 0, {0, 0}, 0, 1, 1};
}

}  // namespace zentilo
