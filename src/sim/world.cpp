#include "sim/world.h"

namespace zentilo {

Field liveField;
Field priorField;
Field startField;
Settings settings;
GameState game;

void initWorld() {
    game.generation = 0;
    game.quitRequested = 0;
    priorField.fill(1);
    liveField.fill(1);
    startField.fill(1);
    game.menuChoice = 1;
    game.looping = 0;
    game.modified = 0;
}

void setDefaultSettings() {
    settings = Settings{9, 14, 18, 22, 0, {0, 0}, 0, 1, 1};
}

}  // namespace zentilo
