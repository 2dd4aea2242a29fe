/*
 * Turns the argument list into Options in one pass from left to right, then checks which options
 * may stand together. An option with a value takes the following argument through a small helper
 * that also moves the loop on, and numbers go through ParseNumber. The first problem ends the
 * parse with a message in the result's error. When an option with a value is repeated, the last
 * value stands. The help text states defaults and limits by hand, so it has to be changed along
 * with the parser.
 */
#include "app/CommandLine.h"

#include <charconv>

namespace app {

namespace {

// TooLarge is kept apart from Bad so that the message can blame the size of a proper number
// instead of asking for a number.
enum class Number { Ok, Bad, TooLarge };

// Takes a null text, meaning no argument was left, as Bad. from_chars skips no spaces and accepts
// no plus sign, and it accepts a minus only for signed types. On failure value keeps what it held.
// For an int, "3000000000" is TooLarge.
template <class T>
Number ParseNumber(const std::string* text, T& value)
{
    if (!text) return Number::Bad;
    auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    // The whole text must be used up: "12x" stops at the x and is Bad. An empty text passes this
    // test but is caught by the error code below.
    if (end != text->data() + text->size()) return Number::Bad;
    // A hugely negative number is simply not one of the numbers asked for.
    if (error == std::errc::result_out_of_range) return text->front() == '-' ? Number::Bad : Number::TooLarge;
    return error == std::errc() ? Number::Ok : Number::Bad;
}

// Callers can dereference their text pointer for this message, since ParseNumber answers TooLarge
// only for a text that exists.
std::string TooLarge(const std::string& option, const std::string& text)
{
    return option + " " + text + ": the number is too large";
}

}  // namespace

std::string HelpText()
{
    return "Usage: tavrin [options]\n"
           "\n"
           "Tavrin, a 3D hide-and-seek game.\n"
           "\n"
           "Options:\n"
           "  --headless         run without a window, on a stepped clock at 60 frames per second\n"
           "  --frames N         run N frames, print a summary and exit (without it the run goes on\n"
           "                     until Ctrl+C or the window is closed, then prints the summary; a\n"
           "                     window's summary tells when its first frame and the level were up)\n"
           "  --seed S           seed of the random source (default: from the system)\n"
           "  --screenshot FILE  render the scene offscreen (540 x 960) to a PNG once it is up, and exit;\n"
           "                     runs headless (with --frames N: after N frames)\n"
           "  --level N          show level N (1 is the first) instead of the saved progress\n"
           "  --automation       run headless, driven by one JSON command per line on standard input\n"
           "                     (one JSON answer per line on standard output; see the README)\n"
           "  --automation-port N\n"
           "                     in a window: the same commands over TCP on 127.0.0.1 (0: any free port)\n"
           "  --autoplay         run headless matches played by a simple player through the same inputs\n"
           "                     as a person; prints a JSON line per match and a total (see the README)\n"
           "  --matches N        with --autoplay: play N matches (default 1)\n"
           "  --role R           with --autoplay: always take the role R, seeker or hider (default: drawn\n"
           "                     from the seed for each match)\n"
           "  --no-timings       with --autoplay: leave out the wall-clock logic times, so one seed always\n"
           "                     prints the same bytes\n"
           "  --dev              development keys: time, scan, visibility, a bow, arrows (see the README)\n"
           "  --data-dir DIR     where saves live (default: $XDG_DATA_HOME/tavrin or ~/.local/share/tavrin)\n"
           "  --analytics        print the recorded analytics events as JSON lines and exit\n"
           "  --notifications    print the pending notifications as JSON lines and exit\n"
           "  --help             show this text and exit\n"
           "\n"
           "Exit status: 0 done, 1 an error was logged or the game data did not load, 2 the run could not\n"
           "start (a bad option, no display, a data folder that cannot keep saves).\n";
}

// Expects the arguments without the program's name, which would be refused here as an unknown
// option. --help does not cut the parse short, so a bad option beside it still gives an error. On
// failure the options hold whatever was read up to that point, so look at error first.
ParseResult ParseCommandLine(const std::vector<std::string>& arguments)
{
    ParseResult result;
    Options& options = result.options;
    auto fail = [&](std::string message) {
        result.error = std::move(message);
        return result;
    };
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Moves i onto the value, and the loop's own step then passes it: for "--level 3 --dev", i
        // goes from 0 to 1 here and to 2 in the loop. The value is not checked for being an option
        // itself, so "--level --dev" fails as a bad level. argument was bound earlier and still
        // names the option.
        auto value = [&]() -> const std::string* {
            return i + 1 < arguments.size() ? &arguments[++i] : nullptr;
        };
        if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "--level") {
            const std::string* text = value();
            int level = 0;
            const Number parsed = ParseNumber(text, level);
            if (parsed == Number::TooLarge) return fail(TooLarge(argument, *text));
            if (parsed != Number::Ok || level < 1) return fail("--level needs a level number, 1 or more");
            // Stored from zero, so "--level 3" becomes 2. The upper bound is checked by
            // GameSession, which has the level data.
            options.level = level - 1;
        } else if (argument == "--analytics") {
            options.analytics = true;
        } else if (argument == "--notifications") {
            options.notifications = true;
        } else if (argument == "--dev") {
            options.dev = true;
        } else if (argument == "--automation") {
            options.automation = true;
            options.headless = true;
        } else if (argument == "--autoplay") {
            options.autoplay = true;
            options.headless = true;
        } else if (argument == "--matches") {
            const std::string* text = value();
            int64_t matches = 0;
            const Number parsed = ParseNumber(text, matches);
            if (parsed == Number::TooLarge) return fail(TooLarge(argument, *text));
            if (parsed != Number::Ok || matches < 1)
                return fail("--matches needs a number of matches, 1 or more");
            // Left unset when not given, so the check after the loop can tell "--matches 1" from
            // no option at all; RunAutoplay supplies the default.
            options.matches = matches;
        } else if (argument == "--role") {
            const std::string* text = value();
            if (text && *text == "seeker")
                options.role = Team::Seeker;
            else if (text && *text == "hider")
                options.role = Team::Hider;
            else
                return fail("--role needs seeker or hider");
        } else if (argument == "--no-timings") {
            options.noTimings = true;
        } else if (argument == "--automation-port") {
            const std::string* text = value();
            int port = 0;
            // Overflow needs no message of its own here, because this one already states the
            // range.
            if (ParseNumber(text, port) != Number::Ok || port < 0 || port > 65535)
                return fail("--automation-port needs a port number from 0 to 65535 (0: any free port)");
            options.automationPort = port;
        } else if (argument == "--headless") {
            options.headless = true;
        } else if (argument == "--frames") {
            const std::string* text = value();
            int64_t frames = 0;
            const Number parsed = ParseNumber(text, frames);
            if (parsed == Number::TooLarge) return fail(TooLarge(argument, *text));
            // Zero is accepted, unlike for --matches, and still counts as a given value.
            if (parsed != Number::Ok || frames < 0)
                return fail("--frames needs a whole number of frames, 0 or more");
            options.frames = frames;
        } else if (argument == "--seed") {
            const std::string* text = value();
            uint64_t seed = 0;
            const Number parsed = ParseNumber(text, seed);
            if (parsed == Number::TooLarge) return fail(TooLarge(argument, *text));
            // No test for a negative number is needed: parsing into an unsigned type already
            // refuses the minus sign.
            if (parsed != Number::Ok) return fail("--seed needs a whole number, 0 or more");
            options.seed = seed;
        } else if (argument == "--screenshot") {
            const std::string* text = value();
            if (!text || text->empty()) return fail("--screenshot needs a file name");
            options.screenshot = std::filesystem::path(*text);
            options.headless = true;
        } else if (argument == "--data-dir") {
            const std::string* text = value();
            if (!text || text->empty()) return fail("--data-dir needs a folder");
            options.dataDir = std::filesystem::path(*text);
        } else {
            return fail("unknown option '" + argument + "' (see tavrin --help)");
        }
    }
    // The combinations are checked after the loop so that the order of options does not matter.
    // headless is also set by --automation, --autoplay and --screenshot, so the port is refused
    // with those too.
    if (options.automationPort && options.headless)
        return fail("--automation-port drives a game in a window; a headless game takes --automation");
    // These test whether an option was given, not its value, so "--frames 0" is refused here as
    // well.
    if (options.automation && (options.frames || options.screenshot))
        return fail("--automation steps frames on command; it takes no --frames or --screenshot");
    if ((options.matches || options.role || options.noTimings) && !options.autoplay)
        return fail("--matches, --role and --no-timings go with --autoplay");
    // The earlier checks win when several apply: --automation with --autoplay and --frames gets
    // the message about --automation.
    if (options.autoplay && (options.automation || options.frames || options.screenshot))
        return fail("--autoplay plays whole matches; it takes no --automation, --frames or --screenshot");
    return result;
}

}  // namespace app
