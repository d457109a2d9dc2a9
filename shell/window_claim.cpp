#include "shell/window_claim.h"

#include <QDBusConnection>
#include <QDBusMessage>

#include <unistd.h>

#include <cstdio>

#include "platform/program_path.h"
#include "platform/workspace_folder.h"
#include "shell/archive_path_check.h"
#include "shell/command_line_path.h"
#include "shell/dunmere_unzip_app.h"
#include "workspace/clear_directory.h"

namespace shell {
namespace {

const QString kService = QStringLiteral("org.dunmere.unzip");
const QString kPath = QStringLiteral("/org/dunmere/unzip");
const QString kInterface = QStringLiteral("org.dunmere.unzip");
const QString kOpen = QStringLiteral("Open");

// The running window only queues the archive, so it answers at once even while a box of its own
// waits; one that has not answered by then is taken as gone.
constexpr int kHandOverTimeoutMs = 10000;

void PrintError(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

// A workspace folder of this process alone is of use to no later start: it goes with the process,
// emptied the way the workspace is, and only while it is still this user's private folder.
void RemoveOwnWorkspace() {
    const std::u16string devicePath = platform::WorkspaceDevicePath(platform::ProgramPath());
    if (devicePath.empty() || platform::WorkspaceRefusal()) {
        return;
    }
    workspace::ClearDirectory(devicePath.c_str());
    ::rmdir(platform::WorkspaceHostPath().c_str());
}

}  // namespace

WindowClaim::WindowClaim(CDunmereUnzipApp& app) : m_app(app) {}

WindowClaim::~WindowClaim() {
    if (m_ownWorkspace) {
        RemoveOwnWorkspace();
    }
    if (m_ownsName) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        bus.unregisterService(kService);
        bus.unregisterObject(kPath);
    }
}

bool WindowClaim::ClaimOrHandOver(const std::vector<std::string>& archives) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        // The object is there before the name, so that a start that finds the name can call it.
        if (bus.registerObject(kPath, this, QDBusConnection::ExportScriptableSlots)) {
            m_ownsName = bus.registerService(kService);
            if (!m_ownsName) {
                bus.unregisterObject(kPath);
            }
        }
        if (!m_ownsName && HandOver(archives)) {
            return true;
        }
    }
    m_workspace = platform::ClaimWorkspace();
    m_ownWorkspace = !m_workspace.Valid();
    if (m_ownWorkspace) {
        PrintError("dunmere-unzip: another window holds the workspace; this one works in " +
                   platform::WorkspaceHostPath() + "\n");
    }
    return false;
}

bool WindowClaim::HandOver(const std::vector<std::string>& archives) {
    const std::string path =
        archives.empty() ? std::string() : AbsoluteFromCommandLine(archives[0]);
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, kOpen);
    call << QByteArray::fromStdString(path);
    const QDBusMessage reply =
        QDBusConnection::sessionBus().call(call, QDBus::Block, kHandOverTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        PrintError("dunmere-unzip: the running window did not take the archive (" +
                   reply.errorMessage().toStdString() + "); opening it here\n");
        return false;
    }
    // The person who typed the command looks here, not at the running window's output.
    std::vector<std::string> handed = archives;
    if (!handed.empty()) {
        handed.front() = path;
    }
    PrintError(HandedArchiveNotes(handed));
    return true;
}

void WindowClaim::Open(const QByteArray& hostPath) {
    if (hostPath.isEmpty()) {
        m_app.ComeToFront();
        return;
    }
    m_app.OpenFromOutside({hostPath.toStdString()});
}

}  // namespace shell
