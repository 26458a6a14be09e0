// The terminfo description of the terminal, read through libtinfo. Kept in a
// file of its own: term.h defines a macro for every capability's name.
#include <langinfo.h>
#include <term.h>
#include <unistd.h>

#include <cstdlib>

#include <string>
#include <string_view>

#include "terminal/terminal_profile.h"

namespace zentilo {
namespace {

// A string capability, or null when the entry lacks it.
const char* stringCapability(const char* name) {
    char* value = tigetstr(const_cast<char*>(name));
    return value == reinterpret_cast<char*>(-1) ? nullptr : value;
}

// Padding ($<5>, $<2*/>) is for terminals at the far end of slow serial
// lines; the program does not pace its output by it.
std::string withoutPadding(const char* text) {
    std::string out;
    if (text == nullptr) return out;
    for (const char* at = text; *at != '\0'; ++at) {
        if (at[0] == '$' && at[1] == '<') {
            const char* end = at + 2;
            while (*end != '\0' && *end != '>') ++end;
            if (*end == '>') {
                at = end;
                continue;
            }
        }
        out.push_back(*at);
    }
    return out;
}

// The capability, given the parameters, says exactly the ECMA-48 sequence
// the renderer would write.
template <typename... Params>
bool saysExactly(const char* name, std::string_view expected, Params... params) {
    const char* capability = stringCapability(name);
    if (capability == nullptr) return false;
    const char* expanded = tiparm(capability, params...);
    return expanded != nullptr && withoutPadding(expanded) == expected;
}

}  // namespace

TerminalCapabilities readTerminfo(const char* term) {
    TerminalCapabilities capabilities;
    if (term == nullptr || *term == '\0') return capabilities;
    int error = 0;
    if (setupterm(term, STDOUT_FILENO, &error) != 0) {
        // Found, but refused by the library: a hardcopy terminal.
        if (error == 1) {
            capabilities.name = term;
            capabilities.addressable = false;
        }
        // Otherwise not in the database, or a generic type ("unknown",
        // "dialup") that says nothing about the terminal: the default set.
        return capabilities;
    }

    capabilities.name = term;
    capabilities.addressable = saysExactly("cup", "\x1b[5;10H", 4, 9) && tigetflag(const_cast<char*>("hc")) <= 0 &&
                               tigetflag(const_cast<char*>("gn")) <= 0;
    capabilities.eraseCharacters = saysExactly("ech", "\x1b[7X", 7);
    capabilities.backgroundErase = tigetflag(const_cast<char*>("bce")) > 0;
    capabilities.columnRowMoves = saysExactly("hpa", "\x1b[10G", 9) && saysExactly("vpa", "\x1b[10d", 9);
    capabilities.relativeMoves = saysExactly("cuu", "\x1b[5A", 5) && saysExactly("cud", "\x1b[5B", 5) &&
                                 saysExactly("cuf", "\x1b[5C", 5) && saysExactly("cub", "\x1b[5D", 5);
    capabilities.repeat = saysExactly("rep", "x\x1b[4b", 'x', 5);
    capabilities.colours = tigetnum(const_cast<char*>("colors"));
    if (capabilities.colours < 0) capabilities.colours = -1;
    // RGB may be a flag, a number or a string; Tc is tmux's flag for it.
    capabilities.directColour = tigetflag(const_cast<char*>("RGB")) > 0 || tigetnum(const_cast<char*>("RGB")) > 0 ||
                                stringCapability("RGB") != nullptr || tigetflag(const_cast<char*>("Tc")) > 0;

    const char* shapeOn = stringCapability("Ss");
    const char* shapeOff = stringCapability("Se");
    if (shapeOn != nullptr && shapeOff != nullptr) {
        capabilities.cursorShapeOn = withoutPadding(tiparm(shapeOn, 3));  // blinking underline
        capabilities.cursorShapeOff = withoutPadding(shapeOff);
    }

    if (const char* sync = stringCapability("Sync")) {
        capabilities.synchronizeBegin = withoutPadding(tiparm(sync, 1));
        capabilities.synchronizeEnd = withoutPadding(tiparm(sync, 2));
    }

    const char* pairs = stringCapability("acsc");
    const char* on = stringCapability("smacs");
    const char* off = stringCapability("rmacs");
    if (pairs != nullptr && on != nullptr && off != nullptr) {
        capabilities.lineDrawingOn = withoutPadding(on);
        capabilities.lineDrawingOff = withoutPadding(off);
        capabilities.enableLineDrawing = withoutPadding(stringCapability("enacs"));
        for (const char* at = pairs; at[0] != '\0' && at[1] != '\0'; at += 2) {
            auto vt100 = static_cast<unsigned char>(at[0]);
            if (vt100 < 128) capabilities.lineDrawing[vt100] = static_cast<unsigned char>(at[1]);
        }
    }
    del_curterm(cur_term);
    return capabilities;
}

TerminalSetting settingFromEnvironment() {
    TerminalSetting setting;
    setting.colorterm = std::getenv("COLORTERM");
    setting.screenSession = std::getenv("STY") != nullptr;
    setting.tmuxSession = std::getenv("TMUX") != nullptr;
    return setting;
}

TerminalProfile profileFromEnvironment(PaletteChoice palette) {
    return profileFor(readTerminfo(std::getenv("TERM")), palette, settingFromEnvironment(), nl_langinfo(CODESET));
}

}  // namespace zentilo
