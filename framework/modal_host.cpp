#include "framework/modal_host.h"

#include "framework/qt_modal_host.h"

namespace framework {
namespace {

// The host the program installed; null means the one that shows real windows.
ModalHost* g_installedHost = nullptr;

ModalHost& WindowHost() {
    static QtModalHost host;
    return host;
}

}  // namespace

ModalHost* SetModalHost(ModalHost* host) {
    ModalHost* previous = g_installedHost;
    g_installedHost = host;
    return previous;
}

ModalHost& CurrentModalHost() {
    return g_installedHost != nullptr ? *g_installedHost : WindowHost();
}

}  // namespace framework
