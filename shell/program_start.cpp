#include "shell/program_start.h"

#include <QApplication>

#include "framework/win_app.h"
#include "shell/command_line_options.h"
#include "shell/dunmere_unzip_app.h"
#include "shell/window_claim.h"

namespace shell {

int RunProgram(CDunmereUnzipApp& app, int argc, char** argv) {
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
