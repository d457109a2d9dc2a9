#pragma once

// What the program-level lines share: the Qt application on the offscreen platform, the
// scripted modal host with its transcript observer, and the running application object.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "driver/core/transcript.h"
#include "driver/program/program_observer.h"
#include "framework/modal_host.h"
#include "framework/testing/scripted_modal_host.h"

class CDunmereUnzipApp;
class CDunmereUnzipView;
class CMainFrame;
class QApplication;

namespace driver {

class ProgramState {
  public:
    explicit ProgramState(Transcript& transcript);
    // Ends a running application as its window's close would, then Qt.
    ~ProgramState();
    ProgramState(const ProgramState&) = delete;
    ProgramState& operator=(const ProgramState&) = delete;

    // Ends the application that runs, if any, and starts a new one with `arguments` as its
    // command line. False when its start failed.
    bool Start(std::vector<std::u16string> arguments);
    // Once the window is gone, the end of the message loop: the application's end processing.
    void EndIfWindowClosed();

    framework::testing::ScriptedModalHost& Host() { return m_host; }
    CDunmereUnzipApp* App() const { return m_app.get(); }
    // Null while no window exists.
    CMainFrame* Frame() const;
    CDunmereUnzipView* View() const;

  private:
    void End();

    int m_qtArgc = 1;
    std::array<char*, 2> m_qtArgv{};
    std::string m_programName = "dunmere-unzip-drive";
    std::unique_ptr<QApplication> m_qtApp;
    ProgramObserver m_observer;
    framework::testing::ScriptedModalHost m_host;
    framework::ScopedModalHost m_hostInstalled;
    std::unique_ptr<CDunmereUnzipApp> m_app;
};

}  // namespace driver
