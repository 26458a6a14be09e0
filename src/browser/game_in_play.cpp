#include "browser/game_in_play.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <string>

#include "savefiles/save_set.h"

extern "C" {

EMSCRIPTEN_KEEPALIVE int zentilo_game_generation(const zentilo::Game* game) { return game->state.generation; }

EMSCRIPTEN_KEEPALIVE int zentilo_game_modified(const zentilo::Game* game) { return game->state.modified ? 1 : 0; }

EMSCRIPTEN_KEEPALIVE void zentilo_game_save_files(const zentilo::Game* game, std::uint8_t* out) {
    const std::string records = zentilo::settingsRecord(game->settings) + zentilo::fieldRecord(game->liveField) +
                                zentilo::counterRecord(game->state.generation);
    std::copy_n(records.begin(), std::min(records.size(), zentilo::kGameInPlaySize), out);
}

}
