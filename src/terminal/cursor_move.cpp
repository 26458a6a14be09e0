/*
 * Prices the candidate moves along one axis, keeps the shortest as a MovePart and writes a part
 * out on request. The choice rests on each length being exactly what appendPart produces.
 */
#include "terminal/cursor_move.h"

#include "terminal/control_sequence.h"

namespace zentilo {
namespace {

MovePart sequencePart(char final, int value) { return {final, value, csiLength(value)}; }

// Only a strictly shorter candidate wins, so on a tie the one tried first stays.
void keepShorter(MovePart& best, const MovePart& candidate) {
    if (candidate.length < best.length) best = candidate;
}

}  // namespace

MovePart verticalPart(int from, int to, MoveSet moves) {
    if (from == to) return {};
    int distance = to > from ? to - from : from - to;
    MovePart best{0, 0, kNoMoveLength};
    if (moves.relative) keepShorter(best, sequencePart(to > from ? 'B' : 'A', distance));
    if (moves.columnRow) keepShorter(best, sequencePart('d', to));
    // Two rows down take 2 bytes against 4 for ESC [ 2 B; at four rows the tie keeps the sequence.
    if (to > from) keepShorter(best, {'\n', distance, distance});
    return best;
}

MovePart horizontalPart(int from, int to, MoveSet moves) {
    if (from == to) return {};
    MovePart best{0, 0, kNoMoveLength};
    if (to < from) keepShorter(best, {'\b', from - to, from - to});
    if (moves.relative) keepShorter(best, sequencePart(to > from ? 'C' : 'D', to > from ? to - from : from - to));
    if (moves.columnRow) keepShorter(best, sequencePart('G', to));
    // Here value is the target column, not a distance: column 3 is the return and ESC [ 2 C, 5
    // bytes.
    if (to == 1 || moves.relative) keepShorter(best, {'\r', to, 1 + (to > 1 ? csiLength(to - 1) : 0)});
    return best;
}

void appendPart(std::string& out, const MovePart& part) {
    switch (part.kind) {
        case 0: return;
        case '\n':
        case '\b': out.append(static_cast<std::size_t>(part.value), part.kind); return;
        case '\r':
            out.push_back('\r');
            if (part.value > 1) appendCsi(out, part.value - 1, 'C');
            return;
        default: appendCsi(out, part.value, part.kind); return;
    }
}

}  // namespace zentilo
