#include "explore/generated_fields.h"

#include "sim/random_field.h"

namespace zentilo {

std::vector<Field> generatedFields(int count) {
    // A game made as at start: its generator stands where every run's does.
    Game game;
    std::vector<Field> fields;
    fields.reserve(count);
    for (int i = 0; i < count; ++i) {
        generateRandomField(game);
        fields.push_back(game.liveField);
    }
    return fields;
}

}  // namespace zentilo
