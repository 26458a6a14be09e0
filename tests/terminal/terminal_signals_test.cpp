// The signal handlers: what they replace comes back when the session ends,
// SIGPIPE is ignored while they are in place, and every signal that would
// end the program is noted as an end.
#include "terminal/terminal_signals.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "terminal/signal_flags.h"

namespace zentilo {
namespace {

void someonesHandler(int) {}

struct sigaction actionOf(int signal) {
    struct sigaction now {};
    sigaction(signal, nullptr, &now);
    return now;
}

TEST(TerminalSignals, TheActionsFromBeforeComeBackAndSigpipeIsIgnoredMeanwhile) {
    struct sigaction theirs {};
    theirs.sa_handler = someonesHandler;
    sigemptyset(&theirs.sa_mask);
    struct sigaction saved {};
    ASSERT_EQ(sigaction(SIGUSR1, &theirs, &saved), 0);
    const struct sigaction pipeBefore = actionOf(SIGPIPE);
    stack_t stackBefore{};
    sigaltstack(nullptr, &stackBefore);

    auto actions = std::make_unique<SignalActions>();
    installSignalHandlers(*actions);
    EXPECT_NE(actionOf(SIGUSR1).sa_handler, someonesHandler);
    EXPECT_EQ(actionOf(SIGPIPE).sa_handler, SIG_IGN);
    EXPECT_NE(actionOf(SIGALRM).sa_handler, SIG_DFL);
    // SIGXFSZ ends the program as the others do (the save ignores it only
    // while it writes).
    EXPECT_EQ(actionOf(SIGXFSZ).sa_handler, actionOf(SIGALRM).sa_handler);
    stack_t crashStack{};
    sigaltstack(nullptr, &crashStack);
    EXPECT_EQ(crashStack.ss_sp, actions->crashStack) << "the crash handler's own stack";

    // A signal that would end the program is noted as an end, with its number.
    // Of two, the first gives the status: a shutdown's SIGTERM after the
    // player's SIGUSR1 does not change how the run ended.
    for (const auto& signals : {std::vector<int>{SIGUSR1}, std::vector<int>{SIGUSR1, SIGTERM}}) {
        gSignalReach.endSignal = 0;
        for (int signal : signals) raise(signal);
        EXPECT_EQ(takeSignals().endSignal, SIGUSR1) << signals.size() << " signals";
    }
    gSignalReach.endSignal = 0;

    restoreSignalActions(*actions);
    EXPECT_EQ(actionOf(SIGUSR1).sa_handler, someonesHandler);
    EXPECT_EQ(actionOf(SIGPIPE).sa_handler, pipeBefore.sa_handler);
    EXPECT_EQ(actionOf(SIGALRM).sa_handler, SIG_DFL);
    stack_t stack{};
    sigaltstack(nullptr, &stack);
    EXPECT_EQ(stack.ss_flags & SS_DISABLE, stackBefore.ss_flags & SS_DISABLE);
    if ((stackBefore.ss_flags & SS_DISABLE) == 0) {
        EXPECT_EQ(stack.ss_sp, stackBefore.ss_sp) << "the stack from before, given back with the session";
    }
    sigaction(SIGUSR1, &saved, nullptr);
}

}  // namespace
}  // namespace zentilo
