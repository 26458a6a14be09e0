// Reading RLE: comments (the settings among them), the header, then the
// runs up to '!'. Every fault stops the reading with where it stands.
#include <cctype>
#include <map>

#include "explore/rle_pattern.h"
#include "explore/setting_values.h"

namespace zentilo {
namespace {

// A run count above this is no pattern of a 55 x 18 field, however cropped.
constexpr long kLargestCount = 1000000;
constexpr long kLargestSide = 1000000;

// Carries a reading error from any depth up to readRle, which catches it and turns it into the
// result's error.
struct Fault {
    RleError error;
};

// Being noreturn, it can end a function such as levelOf that otherwise has to return a value.
[[noreturn]] void fail(int line, int column, std::string message) { throw Fault{{line, column, std::move(message)}}; }

// One line without its line end. The view points into the text given to readRle, so it is valid
// only as long as that text is.
struct Line {
    std::string_view text;
    int number;
};

// Lines end at LF; a CR before it belongs to the line end.
std::vector<Line> splitLines(std::string_view text) {
    std::vector<Line> lines;
    int number = 1;
    while (!text.empty()) {
        // Without a further LF, `end` is npos and substr takes all the rest. Text that ends in LF
        // gives no extra empty line: "a\n" is one line, since nothing remains after the LF.
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back({line, number++});
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

bool isBlank(std::string_view text) {
    for (char c : text) {
        if (c != ' ' && c != '\t') return false;
    }
    return true;
}

// The word "key=value" of the settings comment applied to the pattern.
void applySetting(RlePattern& pattern, const std::string& word, int line, int column) {
    // `column` is where the word starts. Faults in a value point past the '=' instead: for
    // "delay=300" at column 12, equals is 5 and the fault stands at column 18. A key that comes
    // twice keeps its later value.
    const std::size_t equals = word.find('=');
    if (equals == std::string::npos) fail(line, column, "expected key=value in the zentilo comment, found '" + word + "'");
    const std::string key = word.substr(0, equals);
    const std::string value = word.substr(equals + 1);
    Settings& settings = pattern.settings;
    auto number = [&](long low, long high) {
        std::optional<long> parsed = parseNumber(value, low, high);
        if (!parsed) {
            fail(line, column + static_cast<int>(equals) + 1,
                 "bad value '" + value + "' for " + key + " (" + std::to_string(low) + " to " + std::to_string(high) + ")");
        }
        return *parsed;
    };
    auto flag = [&]() -> std::uint8_t {
        // What parseYesNo does not take is tried as a number and stored unchanged, so a flag byte
        // other than 0 and 1 can be read back too.
        if (std::optional<bool> yes = parseYesNo(value)) return *yes ? 1 : 0;
        return static_cast<std::uint8_t>(number(0, 255));
    };
    if (key == "limits") {
        std::uint8_t* limits[] = {&settings.limit1, &settings.limit2, &settings.limit3, &settings.limit4};
        std::size_t start = 0;
        for (int n = 0; n < 4; ++n) {
            // The first three numbers must each end at a comma, and the fourth takes the rest. For
            // "9,14,18,22" the numbers start at 0, 2, 5 and 8. With only three numbers, the third
            // finds no comma and is refused.
            const std::size_t comma = n < 3 ? value.find(',', start) : value.size();
            std::optional<long> parsed =
                comma == std::string::npos ? std::nullopt : parseNumber(value.substr(start, comma - start), 0, 255);
            // A comma found from the fourth number on means a fifth one, which is refused.
            if (!parsed || (n == 3 && value.find(',', start) != std::string::npos)) {
                fail(line, column + static_cast<int>(equals) + 1,
                     "bad limits '" + value + "' (four numbers, as 9,14,18,22)");
            }
            *limits[n] = static_cast<std::uint8_t>(*parsed);
            start = comma + 1;
        }
    } else if (key == "join-edges") {
        std::optional<EdgeJoins> joins = parseEdgeJoins(value);
        if (!joins) fail(line, column + static_cast<int>(equals) + 1, "bad join-edges '" + value + "' (lr,tb, lr, tb or none)");
        applyEdgeJoins(settings, *joins);
    } else if (key == "join-left-right") {
        settings.joinLeftRight = flag();
    } else if (key == "join-top-bottom") {
        settings.joinTopBottom = flag();
    } else if (key == "count-self") {
        settings.countSelf = flag();
    } else if (key == "delay") {
        settings.baseDelay = static_cast<std::uint8_t>(number(0, 255));
    } else if (key == "spare") {
        const std::size_t comma = value.find(',');
        // Without a comma this takes the whole value, but `second` is then empty and the word is
        // refused all the same.
        std::optional<long> first = parseNumber(value.substr(0, comma), 0, 255);
        std::optional<long> second =
            comma == std::string::npos ? std::nullopt : parseNumber(value.substr(comma + 1), 0, 255);
        if (!first || !second) fail(line, column + static_cast<int>(equals) + 1, "bad spare '" + value + "'");
        settings.spare[0] = static_cast<std::uint8_t>(*first);
        settings.spare[1] = static_cast<std::uint8_t>(*second);
    } else if (key == "generation") {
        // The range is that of int16_t, so the cast loses nothing.
        pattern.generation = static_cast<std::int16_t>(number(-32768, 32767));
    } else {
        // A misspelt key stops the import rather than leaving a default in place unnoticed.
        fail(line, column, "unknown setting '" + key + "' in the zentilo comment");
    }
}

// "#C zentilo key=value ...": the settings. Other comments say nothing to
// the program.
void readComment(const Line& line, RlePattern& pattern) {
    static constexpr std::string_view kPrefix = "zentilo";
    std::string_view text = line.text;
    // The caller has checked that the line starts with '#'.
    if (text.size() < 2 || (text[1] != 'C' && text[1] != 'c')) return;
    std::size_t at = 2;
    while (at < text.size() && text[at] == ' ') ++at;
    if (text.substr(at, kPrefix.size()) != kPrefix) return;
    at += kPrefix.size();
    // The name must end here: "#C zentilox" is an ordinary comment and is passed over.
    if (at < text.size() && text[at] != ' ' && text[at] != '\t') return;
    while (at < text.size()) {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
        // Blanks at the end of the line lead here, with no word left to apply.
        if (at >= text.size()) break;
        std::size_t end = at;
        while (end < text.size() && text[end] != ' ' && text[end] != '\t') ++end;
        // `at` counts from 0 and columns from 1: in "#C zentilo limits=9,14,18,22" the word starts
        // at index 11, column 12.
        applySetting(pattern, std::string(text.substr(at, end - at)), line.number, static_cast<int>(at) + 1);
        at = end;
    }
}

// The size the pattern claims. readBody holds the runs to it, and placement uses it to find the
// origin.
struct Header {
    long width;
    long height;
};

// "x = 55, y = 18" with any spacing, and perhaps ", rule = ...".
Header readHeader(const Line& line, std::vector<std::string>& notes) {
    std::map<std::string, std::string> items;
    std::string_view text = line.text;
    std::size_t at = 0;
    // The <= lets a comma at the very end be followed by an empty item, which has no '=' and is
    // refused. After the last item `at` is size + 1, which ends the loop.
    while (at <= text.size()) {
        std::size_t end = text.find(',', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view item = text.substr(at, end - at);
        const std::size_t equals = item.find('=');
        auto trimmed = [](std::string_view part) {
            while (!part.empty() && std::isspace(static_cast<unsigned char>(part.front()))) part.remove_prefix(1);
            while (!part.empty() && std::isspace(static_cast<unsigned char>(part.back()))) part.remove_suffix(1);
            return std::string(part);
        };
        if (equals == std::string_view::npos) {
            fail(line.number, static_cast<int>(at) + 1, "expected the header 'x = <width>, y = <height>'");
        }
        const std::string key = trimmed(item.substr(0, equals));
        if (key != "x" && key != "y" && key != "rule") {
            // Moves past the blanks after the comma, so that the fault points to the key itself.
            const std::size_t keyAt = text.find_first_not_of(" \t", at);
            fail(line.number, static_cast<int>(keyAt) + 1, "unknown header item '" + key + "'");
        }
        items[key] = trimmed(item.substr(equals + 1));
        at = end + 1;
    }
    if (!items.count("x") || !items.count("y")) fail(line.number, 1, "the header needs both x and y");
    std::optional<long> width = parseNumber(items["x"], 0, kLargestSide);
    std::optional<long> height = parseNumber(items["y"], 0, kLargestSide);
    if (!width || !height) fail(line.number, 1, "the header's x and y must be whole numbers from 0");
    if (items.count("rule")) {
        // A rule is no fault, because files from other tools usually carry one; the user is told
        // that it has no effect.
        notes.push_back("the header's rule '" + items["rule"] +
                        "' is ignored: the rule is the limits of the zentilo comment, or the defaults");
    }
    return {*width, *height};
}

// Where the pattern's top left lands on the field, after the size check.
std::pair<long, long> placement(const Header& header, const RleReadOptions& options, int headerLine) {
    // With --at the corner is used as given: a pattern 10 wide at column 50 would end at 60, past
    // 55, and is refused unless cropped. Without it the pattern is centred: a width of 5 starts at
    // column 25, and a cropped width of 65 at -5. readBody drops the cells that fall outside.
    if (options.at) {
        const long right = options.at->first + header.width;
        const long bottom = options.at->second + header.height;
        if (!options.crop && (right > kFieldColumns || bottom > kFieldRows)) {
            fail(headerLine, 1,
                 "the pattern of " + std::to_string(header.width) + " x " + std::to_string(header.height) +
                     " does not fit on the field at " + std::to_string(options.at->first) + "," +
                     std::to_string(options.at->second) + " (--crop keeps the part that does)");
        }
        return *options.at;
    }
    if (!options.crop && (header.width > kFieldColumns || header.height > kFieldRows)) {
        fail(headerLine, 1,
             "the pattern of " + std::to_string(header.width) + " x " + std::to_string(header.height) +
                 " is larger than the field's 55 x 18 (--crop keeps the middle of it)");
    }
    // Centred; a cropped larger pattern loses as much on each side.
    return {(kFieldColumns - header.width) / 2, (kFieldRows - header.height) / 2};
}

// The level of a state letter, or a fault.
CellLevel levelOf(char tag, const RleReadOptions& options, int line, int column) {
    // Both alphabets are accepted, even mixed in one file. 'A' gives 0 + 2, so level 2, and 'D'
    // level 5; 'o' becomes whatever --level chose.
    if (tag == '.' || tag == 'b') return 1;
    if (tag == 'o') return options.liveLevel;
    if (tag >= 'A' && tag <= 'D') return static_cast<CellLevel>(tag - 'A' + 2);
    // Letters that multi-state RLE uses for further states get a message of their own, since the
    // file may be sound but hold more states than there are levels.
    if ((tag >= 'E' && tag <= 'X') || (tag >= 'p' && tag <= 'y')) {
        fail(line, column, std::string("state '") + tag + "' has no level: the levels are '.' and A to D (or b and o)");
    }
    // The cast matters: isprint is undefined for negative values, which a plain char may hold for
    // bytes above 127.
    if (std::isprint(static_cast<unsigned char>(tag))) fail(line, column, std::string("unexpected '") + tag + "'");
    fail(line, column, "unexpected byte " + std::to_string(static_cast<unsigned char>(tag)));
}

// The runs after the header, up to '!'.
void readBody(const std::vector<Line>& lines, std::size_t first, const Header& header,
              std::pair<long, long> origin, const RleReadOptions& options, Field& field) {
    // Position within the pattern, not on the field; the origin is added only when a cell is
    // stored.
    long row = 0, column = 0;
    for (std::size_t i = first; i < lines.size(); ++i) {
        const Line& line = lines[i];
        std::string_view text = line.text;
        for (std::size_t at = 0; at < text.size();) {
            const int where = static_cast<int>(at) + 1;
            if (text[at] == ' ' || text[at] == '\t') {
                ++at;
                continue;
            }
            // A cell or '$' without a number before it counts once.
            long count = 1;
            if (std::isdigit(static_cast<unsigned char>(text[at]))) {
                count = 0;
                while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
                    count = count * 10 + (text[at] - '0');
                    // Tested after every digit, so count is at most 1000000 before the next
                    // multiplication and cannot overflow, however many digits follow.
                    if (count > kLargestCount) fail(line.number, where, "run count too large");
                    ++at;
                }
                if (count == 0) fail(line.number, where, "a run count of 0");
                // Needed before text[at] is read below; a count and its cell must stand on the
                // same line.
                if (at == text.size()) fail(line.number, static_cast<int>(at) + 1, "a run count must be followed by its cell or '$'");
            }
            const char tag = text[at];
            const int tagColumn = static_cast<int>(at) + 1;
            ++at;
            // Everything after '!' is left unread, on this line and on later ones.
            if (tag == '!') return;
            if (tag == '$') {
                // "3$" ends the row and skips two more. Cells that no run names keep the level 1
                // that readRle filled in.
                row += count;
                column = 0;
                continue;
            }
            const CellLevel level = levelOf(tag, options, line.number, tagColumn);
            // Tested for the whole run before any cell is stored: with x = 3, "2o2b" fails at the
            // 'b', as 2 + 2 is more than 3.
            if (column + count > header.width) {
                fail(line.number, tagColumn, "row " + std::to_string(row + 1) + " is longer than the header's x = " +
                                                 std::to_string(header.width));
            }
            // Only a run of cells is tested, so '$' after the last row does no harm.
            if (row >= header.height) {
                fail(line.number, tagColumn, "more rows than the header's y = " + std::to_string(header.height));
            }
            for (long n = 0; n < count; ++n, ++column) {
                const long x = origin.first + column, y = origin.second + row;
                // Cells off the field are still counted along the row and just not stored. This
                // test is what makes a negative origin and cropping work.
                if (x >= 0 && x < kFieldColumns && y >= 0 && y < kFieldRows) field.at(x, y) = level;
            }
        }
    }
    // The fault is placed just after the last byte of the text, where '!' was expected.
    const Line& last = lines.empty() ? Line{{}, 1} : lines.back();
    fail(last.number, static_cast<int>(last.text.size()) + 1, "the pattern ends without '!'");
}

}  // namespace

RleReadResult readRle(std::string_view text, const RleReadOptions& options) {
    RleReadResult result;
    RlePattern pattern;
    // Defaults first, then the comments on top, so a setting that the file does not name keeps its
    // default.
    setDefaultSettings(pattern.settings);
    pattern.field.fill(1);
    pattern.generation = 0;
    try {
        const std::vector<Line> lines = splitLines(text);
        std::size_t i = 0;
        // Comments and blank lines are taken only up to the header. A '#' line after it is read as
        // part of the runs and refused.
        for (; i < lines.size(); ++i) {
            if (!lines[i].text.empty() && lines[i].text[0] == '#') {
                readComment(lines[i], pattern);
            } else if (!isBlank(lines[i].text)) {
                break;
            }
        }
        if (i == lines.size()) {
            const int line = lines.empty() ? 1 : lines.back().number;
            fail(line, 1, "no pattern: expected the header 'x = <width>, y = <height>'");
        }
        const Header header = readHeader(lines[i], result.notes);
        const std::pair<long, long> origin = placement(header, options, lines[i].number);
        readBody(lines, i + 1, header, origin, options, pattern.field);
        // Set only once the whole text has been read, so a fault halfway leaves `pattern` empty
        // and the caller gets no half-filled field.
        result.pattern = pattern;
    } catch (const Fault& fault) {
        result.error = fault.error;
        // After a fault only the error is reported; a note on an ignored rule would distract from
        // it.
        result.notes.clear();
    }
    return result;
}

}  // namespace zentilo
