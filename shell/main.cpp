/*
 * Installs a Qt modal host, then runs theApp.
 */
#include "framework/qt_modal_host.h"
#include "shell/program_start.h"
#include "shell/the_app.h"

int main(int argc, char** argv) {
    framework::QtModalHost modalHost;
    // Declared after modalHost, so destroyed before it.
    framework::ScopedModalHost installed(modalHost);
    return shell::RunProgram(theApp, argc, argv);
}
