#include "terminal/terminal_renderer.h"

#include <algorithm>

namespace zentilo {
namespace {

// One way to bring the terminal up to date, and its bytes.
struct Candidate {
    TerminalPicture picture;
    std::string bytes;
};

}  // namespace

TerminalRenderer::TerminalRenderer(const TerminalProfile& profile, TerminalSize size) : style_(profile) {
    options_.columns = std::clamp(size.columns, 1, kScreenColumns);
    options_.rows = std::clamp(size.rows, 1, kScreenRows);
    options_.scrollRegion = size.rows > kScreenRows;
    wholeTerminal_ = size.columns >= kScreenColumns && size.rows >= kScreenRows;
}

void TerminalRenderer::render(ScreenModel& model, std::string& out) {
    const ScreenModel::Effects effects = model.effects();
    model.forgetEffects();
    if (valid_ && !effects.cleared && effects.scrolls == 0) {
        Painter(picture_, out, style_, options_, scratch_).paint(model);
        return;
    }
    // What the model did since the last update suggests ways to follow it;
    // the shortest is sent. Clears and scrolls are rare, so trying several
    // costs nothing that matters.
    Candidate best;
    bool found = false;
    auto consider = [&](auto prepare) {
        Candidate candidate{valid_ ? picture_ : TerminalPicture{}, {}};
        Painter painter(candidate.picture, candidate.bytes, style_, options_, scratch_);
        prepare(painter);
        painter.paint(model);
        if (!found || candidate.bytes.size() < best.bytes.size()) {
            best = std::move(candidate);
            found = true;
        }
    };
    if (!valid_) {
        consider([&](Painter& painter) {
            // A scroll region left by an earlier program would break scrolling.
            if (wholeTerminal_) painter.resetScrollRegion();
            painter.prepareLineDrawing();
            painter.eraseAll(effects.cleared ? effects.clearedTo : Cell{});
        });
    } else {
        consider([](Painter&) {});
        if (effects.cleared) {
            consider([&](Painter& painter) { painter.eraseAll(effects.clearedTo); });
        } else {
            if (wholeTerminal_ && effects.scrolls < kScreenRows) {
                consider([&](Painter& painter) { painter.scroll(effects.scrolls, effects.scrolledInBlank); });
            }
            consider([&](Painter& painter) { painter.eraseAll(effects.scrolledInBlank); });
        }
    }
    picture_ = best.picture;
    out += best.bytes;
    valid_ = true;
}

}  // namespace zentilo
