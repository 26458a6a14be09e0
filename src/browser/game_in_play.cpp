/*
 * Answers the page's calls about a running game from the pointer it passes, leaving the game
 * unchanged.
 */
#include "browser/game_in_play.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <string>

#include "savefiles/save_set.h"

extern "C" {

EMSCRIPTEN_KEEPALIVE int zentilo_game_generation(const zentilo::Game* game) { return game->state.generation; }

EMSCRIPTEN_KEEPALIVE int zentilo_game_modified(const zentilo::Game* game) { return game->state.modified ? 1 : 0; }

EMSCRIPTEN_KEEPALIVE int zentilo_game_save_file(const zentilo::Game* game, int file, std::uint8_t* out) {
    // Built afresh on each call, so a length asked for first fits the later copy only while the
    // game stays unchanged. A number outside the set makes at() throw.
    const std::string record = zentilo::saveBytesOf(*game).at(static_cast<std::size_t>(file));
    if (out != nullptr) std::copy(record.begin(), record.end(), out);
    return static_cast<int>(record.size());
}

}
