/*
 * Turns argv into an AppOptions and refuses bad values and combinations before anything is booted.
 * CLI11 first fills either the option fields directly or, for values that need a check of their
 * own, local variables. Those are then checked and copied over, and the first failure ends the
 * parse with one line on standard error. The result is 0 to go on, 2 for a bad argument and -1
 * once help has been printed, which main turns into exit code 0. After a result other than 0 the
 * options may be half filled.
 */
#include "app/AppOptions.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <cmath>
#include <regex>
#include <utility>

#include "engine/capture/FrameCapture.h"
#include "engine/core/AtomicFile.h"

namespace App {

namespace {

// A day of game time, and as many frames as a day at the smallest --dt.
constexpr double kMaxSeconds = 86400;
// 86400 s / 0.0001 s = 864000000 frames, so this has to change together with kMaxSeconds or the
// lower bound of --dt.
constexpr int64_t kMaxFrames = 864000000;

}  // namespace

int ParseOptions(int argc, char** argv, AppOptions& o) {
    CLI::App cli{"whip: a casual 3D action game with a whip"};
    cli.set_help_flag("-h,--help", "Print this help and exit");
    std::string screen;
    int64_t frames = -1, atFrame = -1;
    double seconds = -1;
    int sceneIndex = -1;
    std::vector<std::string> validate;

    cli.add_flag("--headless", o.headless, "No window, no audio device; fixed frame time");
    auto* idx = cli.add_option("--scene-index", sceneIndex, "Build index of the scene to open (default: stored level)");
    auto* file = cli.add_option("--scene", o.sceneFile, "Scene file to open");
    // A parse that names both is a ParseError, so at most one of sceneIndex and sceneFile is set
    // later.
    idx->excludes(file);
    auto* f = cli.add_option("--frames", frames, "Frames to run (headless)");
    auto* s = cli.add_option("--seconds", seconds, "Seconds of game time to run (headless)");
    f->excludes(s);
    auto* dt = cli.add_option("--dt", o.dt,
                              "Fixed frame time in seconds (default 1/60 headless; a window given it draws every "
                              "frame at that step, whatever the wall clock)")
                   ->check(CLI::Range(1e-4, 1.0));
    cli.add_option("--seed", o.seed, "Random seed");
    cli.add_option("--screen", screen,
                   "Screen size WxH (headless default 1080x1920; a window opens at the largest 9:16 size that fits "
                   "90% of the display's height)");
    cli.add_option("--input", o.inputFile, "Scripted pointer and key events")->check(CLI::ExistingFile);
    cli.add_option("--record", o.recordFile, "Write this run's input to a file");
    cli.add_flag("--autoplay", o.autoplay, "A bot that plays to win");
    cli.add_option("--data-dir", o.dataDir, "Where stored settings live");
    cli.add_flag("--trace-events", o.traceEvents, "Print every event raised");
    cli.add_option("--screenshot", o.screenshotFile, "Write a PNG of a frame (needs drawing)");
    cli.add_option("--at-frame", atFrame, "The frame --screenshot captures");
    cli.add_flag("--offline", o.offline, "Report the network as unreachable");
    cli.add_flag("--muted", o.muted, "Report the device as muted");
    cli.add_option("--audio-out", o.audioOutFile, "Write the mixed sound of the run to a WAV file");
    cli.add_option("--capture", o.captureTarget,
                   "Write every drawn frame and the sound: FILE.mp4 (H.264), FILE.webm (VP9) or DIR/ (PNG pictures); "
                   "frames step the fixed --dt");
    // Zero or more values: a bare --validate still counts as given, which is how it comes to mean
    // all data files.
    auto* v = cli.add_option("--validate", validate, "Load and check data files (all of assets/ when none named)")
                  ->expected(0, -1);
    cli.add_flag("--analytics-dump", o.analyticsDump, "Print the analytics outbox as JSON lines");
    cli.add_flag("--list-debuggables", o.listDebuggables, "Print the console's registry: GROUP, KEY, KIND per line");

    // CallForHelp derives from ParseError, so its handler has to come first, or --help would end
    // as a bad argument.
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        std::printf("%s", cli.help().c_str());
        return -1;
    } catch (const CLI::ParseError& e) {
        std::string what = e.what();
        std::fprintf(stderr, "whip: %s (see --help)\n", what.c_str());
        return 2;
    }

    // Prints the reason and yields exit code 2, so a failed check can report and return in one
    // statement.
    auto bad = [](const std::string& why) {
        std::fprintf(stderr, "whip: %s (see --help)\n", why.c_str());
        return 2;
    };
    // The value alone cannot tell: --dt given as exactly 1/60 equals the default, yet must still
    // fix the step of a windowed run.
    o.dtGiven = dt->count() > 0;
    // Files the run writes: a device or a FIFO there would block or be filled; refused before anything runs.
    for (const auto& [flag, path] : {std::pair{"--record", &o.recordFile}, std::pair{"--screenshot", &o.screenshotFile},
                                     std::pair{"--audio-out", &o.audioOutFile}}) {
        std::string why;
        if (!path->empty() && !Engine::AtomicFile::CheckTarget(*path, why)) return bad(std::string(flag) + " " + why);
    }
    if (std::string why; !o.captureTarget.empty() && !Engine::FrameCapture::CheckTarget(o.captureTarget, why))
        return bad("--capture " + why);
    // An option tests true when it was on the command line. That keeps an explicit -1 apart from
    // the starting value: it is refused here, not taken as absent.
    if (*idx) {
        if (sceneIndex < 0) return bad("--scene-index must be 0 or more");
        o.sceneIndex = sceneIndex;
    }
    // Bounded, so that a typo cannot ask for a run that never ends.
    if (*f) {
        // Negative counts must not get through, because RunFrames reads them as "until quit". 0 is
        // allowed and runs no frame.
        if (frames < 0 || frames > kMaxFrames) return bad("--frames must be from 0 to " + std::to_string(kMaxFrames));
        o.frames = frames;
    }
    if (*s) {
        if (!std::isfinite(seconds) || seconds < 0 || seconds > kMaxSeconds)
            return bad("--seconds must be a number from 0 to " + std::to_string(static_cast<int>(kMaxSeconds)));
        o.seconds = seconds;
    }
    // NaN compares false with both bounds, so a check made of comparisons alone need not stop it.
    if (!std::isfinite(o.dt)) return bad("--dt must be a number from 0.0001 to 1");
    if (!screen.empty()) {
        std::smatch m;
        // The whole text must match, with a lower-case x. At most five digits a side keeps the
        // numbers to 99999, so stoi below cannot overflow.
        if (!std::regex_match(screen, m, std::regex(R"((\d{1,5})x(\d{1,5}))")))
            return bad("--screen must look like 1080x1920, not '" + screen + "'");
        o.screenWidth = std::stoi(m[1]);
        o.screenHeight = std::stoi(m[2]);
        if (o.screenWidth < 16 || o.screenHeight < 16) return bad("--screen must be at least 16x16");
        o.screenGiven = true;
    }
    // A negative frame leaves screenshotFrame empty, as if --at-frame had not been given; with
    // --screenshot the next check then refuses the run.
    if (atFrame >= 0) o.screenshotFrame = atFrame;
    if (!o.screenshotFile.empty() && !o.screenshotFrame) return bad("--screenshot needs --at-frame N");
    if (o.screenshotFrame && o.screenshotFile.empty()) return bad("--at-frame needs --screenshot FILE");
    if (*v) {
        // Set apart from the list, since an empty list is a valid request. Validate drops empty
        // names itself.
        o.validate = true;
        o.validateFiles = validate;
    }
    return 0;
}

}  // namespace App
