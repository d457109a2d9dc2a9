#include "shell/program_start.h"

#include <QApplication>
#include <QCoreApplication>

#include <cstdio>
#include <optional>
#include <string>

#include "framework/translation.h"
#include "framework/win_app.h"
#include "shell/command_line_batch.h"
#include "shell/command_line_options.h"
#include "shell/dunmere_unzip_app.h"
#include "shell/window_claim.h"

namespace shell {
namespace {

// Help and version as the command line asks for them before any window system is reached, and
// the runs without a window (--list, --extract-to, --test), or nothing when the window's run goes
// on (or fails on an option, which Qt's own may explain once Qt has taken them). A core
// application has no display to find, so this works on a console alone.
std::optional<int> EndedWithoutDisplay(int argc, char** argv) {
    int coreArgc = argc;
    const QCoreApplication core(coreArgc, argv);
    // Help, refusals and the runs' messages read in the user's language, as the window does.
    const framework::Translations translations;
    const CommandLineOptions options =
        ParseCommandLineOptions(framework::CommandLineArguments(argc, argv));
    if (options.batch != BatchMode::None) {
        return RunBatch(options);
    }
    if (options.batchAsked && !options.run) {
        std::fwrite(options.errors.data(), 1, options.errors.size(), stderr);
        return options.exitCode;
    }
    if (options.run || options.exitCode != 0) {
        return std::nullopt;
    }
    std::fwrite(options.output.data(), 1, options.output.size(), stdout);
    std::fflush(stdout);
    return 0;
}

}  // namespace

int RunProgram(CDunmereUnzipApp& app, int argc, char** argv) {
    if (const std::optional<int> ended = EndedWithoutDisplay(argc, argv)) {
        return *ended;
    }
    // Qt takes its own options out of argv and lowers argc, as the framework's start expects.
    QApplication qtApp(argc, argv);
    const CommandLineOptions options =
        ParseCommandLineOptions(framework::CommandLineArguments(argc, argv));
    // Outlives the window: the claim goes only once the loop and the frame are over.
    WindowClaim claim(app);
    if (options.run && claim.ClaimOrHandOver(options.archives)) {
        return 0;
    }
    return framework::AfxWinMain(app, argc, argv);
}

}  // namespace shell
