#include "framework/qt_modal_host.h"
#include "framework/win_app.h"
#include "shell/the_app.h"

int main(int argc, char** argv) {
    framework::QtModalHost modalHost;
    framework::ScopedModalHost installed(modalHost);
    return framework::AfxWinMain(theApp, argc, argv);
}
