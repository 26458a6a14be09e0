// Synchronized output: a terminal that says it knows DEC private mode 2026
// gets every frame between ESC [ ? 2026 h and ESC [ ? 2026 l, so it never
// shows one half drawn; a terminal that does not say gets neither.
#include <gtest/gtest.h>

#include <string>

#include "e2e/zentilo_e2e_fixture.h"

namespace zentilo::e2e {
namespace {

constexpr std::string_view kBegin = "\x1b[?2026h";
constexpr std::string_view kEnd = "\x1b[?2026l";

class e2eSynchronizedOutput : public ZentiloE2eTest {
protected:
    // The first screen, then a step at the menu: several frames.
    void startAndStep(bool synchronizedOutput) {
        PtyOptions options = zentilo();
        options.synchronizedOutput = synchronizedOutput;
        start(options);
        ASSERT_TRUE(term->waitFor([&] { return waitingAtMenu(); })) << term->screenDump();
        term->send(keys::enter);
        ASSERT_TRUE(term->waitForText(12, 24, "0001")) << term->screenDump();
        ASSERT_TRUE(term->settle());
    }
};

TEST_F(e2eSynchronizedOutput, EveryFrameIsBracketedWhereTheTerminalKnowsTheMode) {
    startAndStep(true);
    const std::string& out = term->output();
    std::size_t at = out.find(kBegin);
    ASSERT_NE(at, std::string::npos) << "no frame is bracketed";
    int frames = 0;
    // From the first frame on, nothing goes out between the frames.
    while (at < out.size()) {
        ASSERT_EQ(out.compare(at, kBegin.size(), kBegin), 0) << "output outside a frame at byte " << at;
        const std::size_t end = out.find(kEnd, at);
        ASSERT_NE(end, std::string::npos) << "a frame is not ended";
        EXPECT_EQ(out.substr(at + kBegin.size(), end - at - kBegin.size()).find(kBegin), std::string::npos)
            << "a frame begun inside another";
        ++frames;
        at = end + kEnd.size();
    }
    EXPECT_GE(frames, 2) << "the first screen and the step";
    quit();
}

TEST_F(e2eSynchronizedOutput, NoFrameIsBracketedWhereTheTerminalDoesNotSay) {
    startAndStep(false);
    EXPECT_EQ(term->output().find(kBegin), std::string::npos);
    EXPECT_EQ(term->output().find(kEnd), std::string::npos);
    quit();
}

}  // namespace
}  // namespace zentilo::e2e
