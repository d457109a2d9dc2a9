#pragma once

// One window per user, as the handheld's programs run: the first start claims the name
// org.dunmere.unzip on the session bus for its whole life, and a later start hands its archive
// (or nothing, to bring the window forward) to that window and ends. The bus drops the name of
// a process that ends however it ends, so a dead window never blocks a new start. Whichever
// start cannot hand over (no bus, no answer) claims the workspace as well, and works in a folder
// of its own when another process holds it (platform::ClaimWorkspace), so it never clears the
// files of the window that runs; that folder is emptied and removed when the process ends.
//
// Only the program's own start-up makes a claim: the driver and the tests build the application
// without one, so their work never goes to a window a person has open.

#include <QByteArray>
#include <QObject>

#include <string>
#include <vector>

#include "platform/unique_fd.h"

class CDunmereUnzipApp;

namespace shell {

class WindowClaim : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.dunmere.unzip")

  public:
    // Needs the Qt application; `app` receives what later starts hand over.
    explicit WindowClaim(CDunmereUnzipApp& app);
    ~WindowClaim() override;
    WindowClaim(const WindowClaim&) = delete;
    WindowClaim& operator=(const WindowClaim&) = delete;

    // Claims the window for this process, or hands `archives` (host paths as typed, relative
    // ones against this process's current folder) to the window that runs. True when the
    // running window took them: this start then ends, with exit code 0.
    bool ClaimOrHandOver(const std::vector<std::string>& archives);

  public Q_SLOTS:
    // Called over the bus by a later start: opens absolute host path `hostPath` as the command
    // line's archive opens, or, when it is empty, only brings the window forward.
    Q_SCRIPTABLE void Open(const QByteArray& hostPath);

  private:
    bool HandOver(const std::vector<std::string>& archives);

    CDunmereUnzipApp& m_app;
    bool m_ownsName = false;
    // Holds "Temp" for this process; when it could not, the process works in a folder of its own,
    // removed at the end.
    platform::UniqueFd m_workspace;
    bool m_ownWorkspace = false;
};

}  // namespace shell
