#include "optimal_stream.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <limits>
#include <vector>

#include "terminal/control_sequence.h"
#include "terminal/pen_change.h"

namespace zentilo::bench {
namespace {

constexpr int kCells = kScreenColumns * kScreenRows;
constexpr int kUnknown = -1;  // a cursor whose place is not known
constexpr int kNever = std::numeric_limits<int>::max() / 4;
// Orders of more colours than this are not all tried: the colours go in
// the order they first appear, the one in force first.
constexpr int kMostColoursToOrder = 7;

int columnOf(int at) { return at % kScreenColumns + 1; }
int rowOf(int at) { return at / kScreenColumns + 1; }

bool blankLook(const Cell& cell) { return cell.ch == ' ' || cell.ch == 0 || cell.text == cell.background; }
// A cell that shows no text colour: written in any.
bool anyText(const Cell& cell) { return blankLook(cell) || cell.ch == 255; }

bool sameLook(const Cell& shown, const Cell& wanted) {
    if (shown == wanted) return true;
    if (shown.background != wanted.background || shown.blink != wanted.blink) return false;
    if (blankLook(shown) || blankLook(wanted)) return blankLook(shown) && blankLook(wanted);
    return shown.ch == wanted.ch && (shown.text == wanted.text || wanted.ch == 255);
}

bool samePen(const Cell& a, const Cell& b) {
    return a.text == b.text && a.background == b.background && a.blink == b.blink;
}

bool takesPen(const Cell& cell, const Cell& pen) {
    return cell.background == pen.background && cell.blink == pen.blink && (anyText(cell) || cell.text == pen.text);
}

// One part of a cursor move (vertical or horizontal): the shortest kept.
struct MovePiece {
    int length = 0;
    char kind = 0;  // 0: none; LF, BS, CR (then CUF to value), or a CSI final byte
    int value = 0;

    void keep(int candidate, char candidateKind, int candidateValue) {
        if (candidate < length) length = candidate, kind = candidateKind, value = candidateValue;
    }
    void appendTo(std::string& out) const {
        if (kind == '\n' || kind == '\b') {
            out.append(static_cast<std::size_t>(value), kind);
        } else if (kind == '\r') {
            out.push_back('\r');
            if (value > 1) appendCsi(out, value - 1, 'C');
        } else if (kind != 0) {
            appendCsi(out, value, kind);
        }
    }
};

// A colour to sweep with; text < 0 for a background whose cells show no
// text colour, written in the text colour in force.
struct SweepPen {
    int text;
    std::uint8_t background;
    bool blink;
};

// What a sweep in one pen may do at each cell of the screen.
struct PenCells {
    Cell pen;
    std::vector<int> notTakingBefore;  // cells before this one that do not take the pen
    std::vector<int> runEnd;    // the last cell of the run of this cell's glyph in the pen, on its row
    std::vector<int> eraseEnd;  // the last cell of the run of blanks an erase here may take, or -1
};

// One step into a sweep's node: what was done at an earlier node (or the
// start) before the cursor went on to this one.
enum class Action : std::uint8_t { start, write, repeat, erase };
struct Edge {
    Action action = Action::start;
    int from = 0;  // the earlier node, or the index of the start
    int cost = kNever;
};

struct Place {
    int cursor;  // cell index or kUnknown
    int cost;
    Edge edge;   // how the sweep got there (from its last node)
};

class FrameYardstick {
public:
    FrameYardstick(const ScreenModel& shown, const ScreenModel& wanted, const OutputStyle& style)
        : wanted_(wanted), style_(style) {
        for (int at = 0; at < kCells; ++at) {
            const Cell& want = cellAt(at);
            const Cell& was = shown.at(columnOf(at), rowOf(at));
            glyphBytes_[at] = blankLook(want) ? 1 : style.glyphs.glyphs[want.ch].length;
            glyphBefore_[at + 1] = glyphBefore_[at] + glyphBytes_[at];
            if (!sameLook(was, want)) changed_.push_back(at);
        }
        for (int at : changed_) addPen(cellAt(at));
    }

    void run(StreamState& state, std::string& out);

private:
    const Cell& cellAt(int at) const { return wanted_.at(columnOf(at), rowOf(at)); }
    void addPen(const Cell& cell);
    Cell resolve(const SweepPen& pen, bool known, const Cell& previous) const;
    const PenCells& cellsFor(const Cell& pen);
    std::vector<int> sweepCells(const std::vector<int>& order, std::size_t index, const Cell& pen) const;
    int moveLength(int from, int to, std::string* out) const;
    // A blank whatever its glyph, else the glyph in the terminal's set.
    void appendGlyph(int at, std::string& out) const {
        const Cell& cell = cellAt(at);
        if (blankLook(cell)) {
            out.push_back(' ');
        } else {
            const OutGlyph& glyph = style_.glyphs.glyphs[cell.ch];
            out.append(glyph.bytes, glyph.length);
        }
    }
    int goLength(const PenCells& cells, int from, int to) const;
    void emitGo(const PenCells& cells, int from, int to, std::string& out) const;
    int penLength(bool known, const Cell& from, const Cell& to) const {
        return PenChange(known, from, to, style_.pen).length();
    }
    std::vector<Place> sweep(const PenCells& cells, const std::vector<int>& nodes, const std::vector<Place>& starts,
                             std::vector<Edge>* trace);
    void search(std::vector<int>& order, std::vector<bool>& used, const std::vector<Place>& starts, bool known,
                const Cell& previous);
    int parkCost(const std::vector<Place>& ends, int* best) const;
    void emit(StreamState& state, std::string& out);
    void emitAction(const PenCells& cells, const std::vector<int>& nodes, const Edge& edge, int through,
                    std::string& out) const;
    int after(const PenCells& cells, const std::vector<int>& nodes, const Edge& edge, int through) const;

    const ScreenModel& wanted_;
    const OutputStyle& style_;
    int glyphBytes_[kCells];
    int glyphBefore_[kCells + 1] = {0};
    std::vector<int> changed_;
    std::vector<SweepPen> pens_;
    std::deque<PenCells> penCells_;  // kept in place: sweeps point at them
    int park_ = 0;
    int best_ = kNever;
    std::vector<int> bestOrder_;
};

void FrameYardstick::addPen(const Cell& cell) {
    SweepPen pen{anyText(cell) ? -1 : cell.text, cell.background, cell.blink};
    for (SweepPen& known : pens_) {
        if (known.background != pen.background || known.blink != pen.blink) continue;
        if (known.text == pen.text) return;
        if (pen.text < 0) return;  // a sweep on this background takes it
        if (known.text < 0) {
            known.text = pen.text;
            return;
        }
    }
    pens_.push_back(pen);
}

Cell FrameYardstick::resolve(const SweepPen& pen, bool known, const Cell& previous) const {
    Cell cell;
    cell.text = static_cast<std::uint8_t>(pen.text >= 0 ? pen.text : known ? previous.text : 7);
    cell.background = pen.background;
    cell.blink = pen.blink;
    return cell;
}

const PenCells& FrameYardstick::cellsFor(const Cell& pen) {
    for (const PenCells& cells : penCells_) {
        if (samePen(cells.pen, pen)) return cells;
    }
    PenCells cells{pen, std::vector<int>(kCells + 1, 0), std::vector<int>(kCells), std::vector<int>(kCells, -1)};
    const bool erases = style_.backgroundErase && !pen.blink;
    for (int at = 0; at < kCells; ++at) {
        cells.notTakingBefore[at + 1] = cells.notTakingBefore[at] + (takesPen(cellAt(at), pen) ? 0 : 1);
    }
    for (int at = kCells - 1; at >= 0; --at) {
        const Cell& here = cellAt(at);
        const bool rowGoesOn = columnOf(at) < kScreenColumns;
        cells.runEnd[at] = at;
        if (rowGoesOn && takesPen(here, pen) && takesPen(cellAt(at + 1), pen)) {
            const Cell& next = cellAt(at + 1);
            const bool alike = blankLook(here) ? blankLook(next) : !blankLook(next) && next.ch == here.ch;
            if (alike) cells.runEnd[at] = cells.runEnd[at + 1];
        }
        if (erases && blankLook(here) && !here.blink && here.background == pen.background) {
            cells.eraseEnd[at] = rowGoesOn && cells.eraseEnd[at + 1] >= 0 ? cells.eraseEnd[at + 1] : at;
        }
    }
    penCells_.push_back(std::move(cells));
    return penCells_.back();
}

// The cells the sweep at this place of the order paints: those of its pen,
// and those that take any text colour on its background when no sweep
// before it was on that background.
std::vector<int> FrameYardstick::sweepCells(const std::vector<int>& order, std::size_t index, const Cell& pen) const {
    bool flexibleTaken = false;
    for (std::size_t i = 0; i < index; ++i) {
        const SweepPen& before = pens_[order[i]];
        flexibleTaken |= before.background == pen.background && before.blink == pen.blink;
    }
    std::vector<int> cells;
    for (int at : changed_) {
        const Cell& cell = cellAt(at);
        if (cell.background != pen.background || cell.blink != pen.blink) continue;
        if (anyText(cell) ? !flexibleTaken : cell.text == pen.text) cells.push_back(at);
    }
    return cells;
}

// The shortest cursor move between two cells (from kUnknown: CUP), appended
// to out when it is given.
int FrameYardstick::moveLength(int from, int to, std::string* out) const {
    if (from == to) return 0;
    const int column = columnOf(to), row = rowOf(to);
    const int absolute = cursorPositionLength(column, row);
    if (from == kUnknown) {
        if (out != nullptr) appendCursorPosition(*out, column, row);
        return absolute;
    }
    const MoveSet& moves = style_.moves;
    const int fromColumn = columnOf(from), fromRow = rowOf(from);
    // Vertical: LF, CUD/CUU, VPA.
    MovePiece vertical;
    if (row != fromRow) {
        vertical.length = kNever;
        if (row > fromRow) vertical.keep(row - fromRow, '\n', row - fromRow);
        if (moves.relative) vertical.keep(csiLength(std::abs(row - fromRow)), row > fromRow ? 'B' : 'A', std::abs(row - fromRow));
        if (moves.columnRow) vertical.keep(csiLength(row), 'd', row);
    }
    // Horizontal: CUF/CUB, BS, CHA, CR (and CUF after it).
    MovePiece horizontal;
    if (column != fromColumn) {
        horizontal.length = kNever;
        const int distance = std::abs(column - fromColumn);
        if (column < fromColumn) horizontal.keep(distance, '\b', distance);
        if (moves.relative) horizontal.keep(csiLength(distance), column > fromColumn ? 'C' : 'D', distance);
        if (moves.columnRow) horizontal.keep(csiLength(column), 'G', column);
        if (column == 1) horizontal.keep(1, '\r', 1);
        if (column > 1 && moves.relative) horizontal.keep(1 + csiLength(column - 1), '\r', column);
    }
    const int relative = vertical.length + horizontal.length;
    if (out != nullptr) {
        if (absolute <= relative) {
            appendCursorPosition(*out, column, row);
        } else {
            vertical.appendTo(*out);
            horizontal.appendTo(*out);
        }
    }
    return std::min(absolute, relative);
}

// From the cursor to a cell: a move, or on its row rewriting the cells
// between when they all take the pen and that is shorter.
int FrameYardstick::goLength(const PenCells& cells, int from, int to) const {
    int move = moveLength(from, to, nullptr);
    if (from != kUnknown && from < to && rowOf(from) == rowOf(to) &&
        cells.notTakingBefore[to] == cells.notTakingBefore[from]) {
        move = std::min(move, glyphBefore_[to] - glyphBefore_[from]);
    }
    return move;
}

void FrameYardstick::emitGo(const PenCells& cells, int from, int to, std::string& out) const {
    const int move = moveLength(from, to, nullptr);
    if (from != kUnknown && from < to && rowOf(from) == rowOf(to) &&
        cells.notTakingBefore[to] == cells.notTakingBefore[from] && glyphBefore_[to] - glyphBefore_[from] < move) {
        for (int at = from; at < to; ++at) appendGlyph(at, out);
        return;
    }
    moveLength(from, to, &out);
}

// Where the cursor stands after the action at an edge's node, which covers
// the sweep's nodes up to `through`.
int FrameYardstick::after(const PenCells&, const std::vector<int>& nodes, const Edge& edge, int through) const {
    const int first = nodes[edge.from];
    const int last = nodes[through];
    switch (edge.action) {
        case Action::start: return kUnknown;  // not used
        case Action::write: return columnOf(first) == kScreenColumns ? kUnknown : first + 1;
        // After a REP that ends one short of the last column libvterm writes
        // the next glyph on the next row: the cursor counts as unknown.
        case Action::repeat: return columnOf(last) >= kScreenColumns - 1 ? kUnknown : last + 1;
        case Action::erase: return first;
    }
    return kUnknown;
}

// The sweep's dynamic programme over its nodes (the cells it must paint, in
// reading order): the cheapest way to stand at each with all before it
// painted, from any of the starts; gives the places it may end at.
std::vector<Place> FrameYardstick::sweep(const PenCells& cells, const std::vector<int>& nodes,
                                         const std::vector<Place>& starts, std::vector<Edge>* trace) {
    const int count = static_cast<int>(nodes.size());
    std::vector<Edge> into(static_cast<std::size_t>(count));
    std::vector<Place> ends;
    for (int s = 0; s < static_cast<int>(starts.size()); ++s) {
        const int cost = starts[s].cost + goLength(cells, starts[s].cursor, nodes[0]);
        if (cost < into[0].cost) into[0] = Edge{Action::start, s, cost};
    }
    auto reach = [&](int node, const Edge& edge) {
        if (node == count) {
            // Every node painted: an end, after the action.
            ends.push_back(Place{after(cells, nodes, edge, count - 1), edge.cost, edge});
            return;
        }
        if (edge.cost < into[node].cost) into[node] = edge;
    };
    for (int j = 0; j < count; ++j) {
        const int here = into[j].cost;
        if (here >= kNever) continue;
        const int at = nodes[j];
        // Written, and on to the next node.
        Edge write{Action::write, j, here + glyphBytes_[at]};
        if (j + 1 < count) write.cost += goLength(cells, after(cells, nodes, write, j), nodes[j + 1]);
        reach(j + 1, write);
        // Written once and repeated up to the last node its run holds.
        if (style_.repeat && glyphBytes_[at] == 1) {
            int last = j;
            while (last + 1 < count && nodes[last + 1] <= cells.runEnd[at]) ++last;
            if (last > j) {
                Edge repeat{Action::repeat, j, here + 1 + csiLength(nodes[last] - at)};
                if (last + 1 < count) repeat.cost += goLength(cells, after(cells, nodes, repeat, last), nodes[last + 1]);
                reach(last + 1, repeat);
            }
        }
        // Erased up to the last node its run of blanks holds.
        const int eraseEnd = cells.eraseEnd[at];
        if (eraseEnd >= 0) {
            int last = j;
            while (last + 1 < count && nodes[last + 1] <= eraseEnd) ++last;
            const bool toRowEnd = columnOf(eraseEnd) == kScreenColumns;
            if (toRowEnd || style_.eraseCharacters) {
                Edge erase{Action::erase, j, here + (toRowEnd ? 3 : csiLength(nodes[last] - at + 1))};
                if (last + 1 < count) erase.cost += goLength(cells, at, nodes[last + 1]);
                reach(last + 1, erase);
            }
        }
    }
    if (trace != nullptr) *trace = std::move(into);
    return ends;
}

// The cheapest of the ends with the cursor then parked where the screen has
// it.
int FrameYardstick::parkCost(const std::vector<Place>& ends, int* best) const {
    int cheapest = kNever;
    for (int e = 0; e < static_cast<int>(ends.size()); ++e) {
        const int cost = ends[e].cost + moveLength(ends[e].cursor, park_, nullptr);
        if (cost < cheapest) {
            cheapest = cost;
            if (best != nullptr) *best = e;
        }
    }
    return cheapest;
}

// Tries every order of the colours still to sweep, keeping the cheapest
// whole stream.
void FrameYardstick::search(std::vector<int>& order, std::vector<bool>& used, const std::vector<Place>& starts,
                            bool known, const Cell& previous) {
    if (order.size() == pens_.size()) {
        const int cost = parkCost(starts, nullptr);
        if (cost < best_) {
            best_ = cost;
            bestOrder_ = order;
        }
        return;
    }
    int lowest = kNever;
    for (const Place& start : starts) lowest = std::min(lowest, start.cost);
    if (lowest >= best_) return;
    const bool exhaustive = pens_.size() <= kMostColoursToOrder;
    for (std::size_t i = 0; i < pens_.size(); ++i) {
        if (used[i]) continue;
        const Cell pen = resolve(pens_[i], known, previous);
        order.push_back(static_cast<int>(i));
        const std::vector<int> nodes = sweepCells(order, order.size() - 1, pen);
        const int change = penLength(known, previous, pen);
        std::vector<Place> next;
        if (nodes.empty()) {
            next = starts;  // its cells went with an earlier sweep
        } else {
            std::vector<Place> from = starts;
            for (Place& place : from) place.cost += change;
            for (const Place& end : sweep(cellsFor(pen), nodes, from, nullptr)) next.push_back(end);
        }
        used[i] = true;
        search(order, used, next, nodes.empty() ? known : true, nodes.empty() ? previous : pen);
        used[i] = false;
        order.pop_back();
        if (!exhaustive) return;
    }
}

void FrameYardstick::emitAction(const PenCells& cells, const std::vector<int>& nodes, const Edge& edge, int through,
                                std::string& out) const {
    const int at = nodes[edge.from];
    switch (edge.action) {
        case Action::start: return;
        case Action::write:
        case Action::repeat: {
            appendGlyph(at, out);
            if (edge.action == Action::repeat) appendCsi(out, nodes[through] - at, 'b');
            return;
        }
        case Action::erase:
            if (columnOf(cells.eraseEnd[at]) == kScreenColumns) {
                out += "\x1b[K";
            } else {
                appendCsi(out, nodes[through] - at + 1, 'X');
            }
            return;
    }
}

void FrameYardstick::emit(StreamState& state, std::string& out) {
    // The best order again, keeping each sweep's trace, then the stream
    // written from the last end back to the first start.
    struct Sweep {
        Cell pen;
        const PenCells* cells;
        std::vector<int> nodes;
        std::vector<Place> starts, ends;
        std::vector<Edge> into;
    };
    std::vector<Sweep> sweeps;
    std::vector<Place> places{Place{state.column == 0 ? kUnknown : (state.row - 1) * kScreenColumns + state.column - 1,
                                    0, Edge{}}};
    bool known = state.penKnown;
    Cell previous = state.pen;
    for (std::size_t i = 0; i < bestOrder_.size(); ++i) {
        const Cell pen = resolve(pens_[bestOrder_[i]], known, previous);
        std::vector<int> nodes = sweepCells(bestOrder_, i, pen);
        if (nodes.empty()) continue;
        Sweep s{pen, &cellsFor(pen), std::move(nodes), places, {}, {}};
        const int change = penLength(known, previous, pen);
        for (Place& place : s.starts) place.cost += change;
        s.ends = sweep(*s.cells, s.nodes, s.starts, &s.into);
        places = s.ends;
        sweeps.push_back(std::move(s));
        known = true;
        previous = pen;
    }
    int end = 0;
    parkCost(places, &end);
    const int finalCursor = places[end].cursor;
    // Back from the chosen end: each sweep's pieces, last first.
    std::vector<std::string> pieces;
    int chosen = end;
    for (int k = static_cast<int>(sweeps.size()) - 1; k >= 0; --k) {
        const Sweep& s = sweeps[k];
        const int count = static_cast<int>(s.nodes.size());
        std::vector<std::string> parts;
        Edge edge = s.ends[chosen].edge;
        int through = count - 1;
        {
            std::string last;
            emitAction(*s.cells, s.nodes, edge, through, last);
            parts.push_back(std::move(last));
        }
        int node = edge.from;
        for (;;) {
            const Edge& in = s.into[node];
            std::string piece;
            if (in.action == Action::start) {
                emitGo(*s.cells, s.starts[in.from].cursor, s.nodes[node], piece);
                parts.push_back(std::move(piece));
                chosen = in.from;
                break;
            }
            emitAction(*s.cells, s.nodes, in, node - 1, piece);
            emitGo(*s.cells, after(*s.cells, s.nodes, in, node - 1), s.nodes[node], piece);
            parts.push_back(std::move(piece));
            node = in.from;
        }
        std::string sweepBytes;
        const bool firstKnown = k == 0 ? state.penKnown : true;
        const Cell& from = k == 0 ? state.pen : sweeps[k - 1].pen;
        PenChange(firstKnown, from, s.pen, style_.pen).appendTo(sweepBytes);
        for (auto part = parts.rbegin(); part != parts.rend(); ++part) sweepBytes += *part;
        pieces.push_back(std::move(sweepBytes));
    }
    for (auto piece = pieces.rbegin(); piece != pieces.rend(); ++piece) out += *piece;
    moveLength(finalCursor, park_, &out);
    state.column = columnOf(park_);
    state.row = rowOf(park_);
    if (!sweeps.empty()) {
        state.penKnown = true;
        state.pen = sweeps.back().pen;
    }
}

void FrameYardstick::run(StreamState& state, std::string& out) {
    park_ = (wanted_.cursorRow() - 1) * kScreenColumns + wanted_.cursorColumn() - 1;
    std::vector<int> order;
    std::vector<bool> used(pens_.size(), false);
    const std::vector<Place> starts{
        Place{state.column == 0 ? kUnknown : (state.row - 1) * kScreenColumns + state.column - 1, 0, Edge{}}};
    // The colour in force first, where a cell takes it: the order the
    // search meets first, and the only one tried with many colours.
    if (state.penKnown) {
        std::stable_partition(pens_.begin(), pens_.end(), [&](const SweepPen& pen) {
            return pen.background == state.pen.background && pen.blink == state.pen.blink &&
                   (pen.text < 0 || pen.text == state.pen.text);
        });
    }
    search(order, used, starts, state.penKnown, state.pen);
    emit(state, out);
}

}  // namespace

void appendOptimalStream(const ScreenModel& shown, const ScreenModel& wanted, const OutputStyle& style,
                         StreamState& state, std::string& out) {
    FrameYardstick(shown, wanted, style).run(state, out);
}

}  // namespace zentilo::bench
