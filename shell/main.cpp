#include "framework/qt_modal_host.h"
#include "platform/large_blocks.h"
#include "shell/program_start.h"
#include "shell/the_app.h"

int main(int argc, char** argv) {
    // An open of a big archive frees its walk and indexes before the list fills: their pages go
    // back then instead of staying under the list's peak.
    platform::ReturnLargeBlocksWhenFreed();
    framework::QtModalHost modalHost;
    framework::ScopedModalHost installed(modalHost);
    return shell::RunProgram(theApp, argc, argv);
}
