/*
 * Plays back a queue of key codes to the program and adds up the waits it asks for. When the queue
 * stays empty, ScriptExhausted is thrown to break out of the program's loop.
 */
#include "support/scripted_keyboard.h"

namespace zentilo::testing {

void ScriptedKeyboard::queueKeys(std::initializer_list<std::uint8_t> codes) {
    for (auto code : codes) keys_.push_back({code, 0});
}

void ScriptedKeyboard::queueText(std::string_view text) {
    for (char ch : text) keys_.push_back({static_cast<std::uint8_t>(ch), 0});
}

void ScriptedKeyboard::queueKeyAfterPolls(std::uint8_t code, int polls) {
    keys_.push_back({code, polls});
}

bool ScriptedKeyboard::keyWaiting() {
    if (keys_.empty()) {
        // A single poll of an empty queue is harmless; only an unbroken run of them ends the
        // script.
        if (++idlePolls_ >= idlePollLimit) throw ScriptExhausted{};
        return false;
    }
    idlePolls_ = 0;
    // Counts down only while this key is at the front: with 2 polls the answers are no, no, yes.
    if (keys_.front().pollsBefore > 0) {
        --keys_.front().pollsBefore;
        return false;
    }
    return true;
}

std::uint8_t ScriptedKeyboard::readKey() {
    if (keys_.empty()) throw ScriptExhausted{};
    std::uint8_t code = keys_.front().code;
    keys_.pop_front();
    return code;
}

void ScriptedKeyboard::delay(int milliseconds) {
    ++delays;
    totalDelayMs += milliseconds;
}

void ScriptedKeyboard::waitForKey(int milliseconds) {
    // The check is itself a poll, so it uses up one of the front key's polls.
    if (!keyWaiting()) totalKeyWaitMs += milliseconds;
}

}  // namespace zentilo::testing
