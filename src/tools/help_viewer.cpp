#include "tools/help_viewer.h"

#include <fcntl.h>

#include <string>

#include "console/console.h"
#include "console/cp437_text.h"
#include "savefiles/io_error.h"
#include "savefiles/raw_file.h"
#include "screen/menu.h"
#include "screen/painting.h"
#include "sim/world.h"
#include "tools/help_line_reader.h"

namespace zentilo {
namespace {

constexpr int kPageLines = 22;
constexpr std::uint8_t kEsc = 27;

void stopOn(IoErrorCode code, std::uint16_t step) { stopOnIoError(code, {iofile::helpText, step}); }

// The help text of the current directory; when there is none, the copy
// installed with the program, so that an installed program's help works
// from any directory. When neither opens, the current directory's failure
// is the one reported.
IoErrorCode openHelpFile(RawFile& file) {
    IoErrorCode code = file.open(kHelpFileName, O_RDONLY);
#ifdef ZENTILO_DATA_DIR
    if (code == kFileNotFound) {
        RawFile installed;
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
void showPage(HelpLineReader& reader) {
    std::string line;
    for (int i = 0; i < kPageLines; ++i) {
        stopOn(ioErrorCode(reader.readLine(line), IoAction::read), iostep::helpRead);
        writeText(line);
        writeLineEnd();
    }
    writeLineEnd();
    static const std::string prompt = cp437Text("Paina näppäintä...");
    setTextColour(white);
    writeText(prompt);
    setTextColour(yellow);
}

}  // namespace

void runHelp() {
    static const std::string header = cp437Text("Zentilo APUA!!!, <ESC> poistuu, muu näppäin vaihtaa sivua...");
    clearScreen();
    setBackground(black);
    setTextColour(white);
    writeText(header);
    writeLineEnd();
    setTextColour(yellow);

    RawFile file;
    stopOn(openHelpFile(file), iostep::helpOpen);
    HelpLineReader reader([&file](std::uint8_t* buffer, std::size_t size) { return file.readSome(buffer, size); });
    game.lastKey = ' ';
    while (game.lastKey != kEsc) {
        showPage(reader);
        waitKey();
        writeLineEnd();
    }
    stopOn(file.close(), iostep::helpClose);

    drawTitleScreen();
    showGeneration();
    drawMenu();
    drawField();
}

}  // namespace zentilo
