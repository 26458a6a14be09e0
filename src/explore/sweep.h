#pragma once
// Every limit set in given ranges, times option sets, times generated
// fields, each run until it is still, cycles or reaches the generations
// allowed, on as many threads as asked. The results come out in one fixed
// order whatever the number of threads: limit sets in order (first limit
// first), then the option sets as given, then the fields.
#include <array>
#include <cstddef>
#include <functional>
#include <vector>

#include "explore/headless_run.h"
#include "explore/setting_values.h"
#include "sim/world.h"

namespace zentilo {

struct OptionSet {
    EdgeJoins joins;
    bool countSelf;
};

struct SweepPlan {
    std::array<LimitRange, 4> ranges;
    std::vector<OptionSet> optionSets;
    int fields = 1;
    int generations = 1000;
    unsigned jobs = 1;
};

// One run of the sweep; field is counted from 1 as --generated counts.
struct SweepRun {
    Limits limits;
    OptionSet options;
    int field;
};

// The limit sets in the ranges with l1 < l2 < l3 < l4, as the limits
// screen keeps them, in order.
std::vector<Limits> limitSetsIn(const std::array<LimitRange, 4>& ranges);

class Sweep {
public:
    // Hands each finished run, in order, to the caller's thread.
    using Emit = std::function<void(const SweepRun&, const RunSummary&)>;
    // Called on the caller's thread between emits with the number of runs
    // finished; it may wait a little. False stops the sweep.
    using Poll = std::function<bool(std::size_t finished)>;

    explicit Sweep(SweepPlan plan);

    std::size_t runCount() const { return limitSets_.size() * plan_.optionSets.size() * fields_.size(); }
    SweepRun runAt(std::size_t index) const;
    // Runs the sweep; returns how many runs were emitted: all of them, or
    // when poll stopped it, every run before the first one unfinished.
    std::size_t execute(const Emit& emit, const Poll& poll);

private:
    SweepPlan plan_;
    std::vector<Limits> limitSets_;
    std::vector<Field> fields_;
};

// The game a run starts from: the field, the default settings with the
// run's limits and options, the counter at 0.
Game startOf(const SweepRun& run, const Field& field);

}  // namespace zentilo
