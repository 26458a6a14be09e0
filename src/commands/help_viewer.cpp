#include "commands/help_viewer.h"

#include <fcntl.h>

#include <cstdint>
#include <string>

#include "console/cp437_text.h"
#include "console/key_codes.h"
#include "files/help_line_reader.h"
#include "files/io_failure.h"
#include "files/raw_file.h"
#include "screen/menu_painting.h"
#include "screen/painting.h"

namespace zentilo {
namespace {

constexpr int kPageLines = 22;

// The help text of the current directory; when there is none, the copy
// installed with the program, so that an installed program's help works
// from any directory. When neither opens, the current directory's failure
// is the one reported.
IoErrorCode openHelpFile(FileCalls& calls, RawFile& file) {
    IoErrorCode code = file.open(kHelpFileName, O_RDONLY);
#ifdef ZENTILO_DATA_DIR
    if (code == kFileNotFound) {
        RawFile installed(calls);
        if (installed.open(std::string(ZENTILO_DATA_DIR) + "/" + kHelpFileName, O_RDONLY) == kIoOk) {
            file = std::move(installed);
            code = kIoOk;
        }
    }
#endif
    return code;
}

// The line's bytes go to the console as they are: the screen shows every
// byte as its code page 437 glyph, control bytes included.
void showPage(Console& console, HelpLineReader& reader) {
    static const std::string prompt = cp437Text("Paina näppäintä...");
    std::string line;
    for (int i = 0; i < kPageLines; ++i) {
        stopOnIoError(ioErrorCode(reader.readLine(line), IoAction::read), {iofile::helpText, iostep::helpRead});
        console.writeText(line);
        console.writeLineEnd();
    }
    console.writeLineEnd();
    console.setTextColour(Colour::white);
    console.writeText(prompt);
    console.setTextColour(Colour::yellow);
}

}  // namespace

void runHelp(Game& game, Console& console, FileCalls& files) {
    static const std::string header = cp437Text("Zentilo APUA!!!, <ESC> poistuu, muu näppäin vaihtaa sivua...");
    console.clearScreen();
    console.setBackground(Colour::black);
    console.setTextColour(Colour::white);
    console.writeText(header);
    console.writeLineEnd();
    console.setTextColour(Colour::yellow);

    RawFile file(files);
    stopOnIoError(openHelpFile(files, file), {iofile::helpText, iostep::helpOpen});
    HelpLineReader reader([&file](std::uint8_t* buffer, std::size_t size) { return file.readSome(buffer, size); });
    // A blank before the first page, so that the first page always shows.
    std::uint8_t key = key::space;
    while (key != key::esc) {
        showPage(console, reader);
        key = console.readKeyCode();
        console.writeLineEnd();
    }
    stopOnIoError(file.close(), {iofile::helpText, iostep::helpClose});

    drawTitleScreen(console);
    showGeneration(console, game.state.generation);
    drawMenu(console);
    drawField(console, game.liveField);
}

}  // namespace zentilo
