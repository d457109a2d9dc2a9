#pragma once

// A small single-document application on the framework, in the shape of the program's own:
// an application, a document, a frame with a command bar and a list view. What each part
// handles is set per test through a shared TestWorld, and every part records what happens to it.

#include <map>
#include <string>
#include <vector>

#include "framework/command_bar.h"
#include "framework/document.h"
#include "framework/frame_wnd.h"
#include "framework/list_view.h"
#include "framework/win_app.h"

namespace framework_test {

// A command whose handlers and state rules each test places where it wants.
inline constexpr framework::CommandId kProbeCommand = 40000;

enum class Role { View, Document, Frame, App };

struct RoleSetup {
    enum class Rule { None, Enables, Disables, Silent };
    bool handles = false;
    Rule rule = Rule::None;
};

struct TestWorld {
    std::map<Role, RoleSetup> probe;
    std::vector<std::string> log;
    bool failCreate = false;
    bool opened = false;
    int initialUpdates = 0;
};

class TestDoc final : public framework::CDocument {
  public:
    explicit TestDoc(TestWorld& world);
    ~TestDoc() override;

  private:
    TestWorld& m_world;
};

class TestView final : public framework::CListView {
  public:
    explicit TestView(TestWorld& world);
    ~TestView() override;
    bool PreCreateWindow(framework::CREATESTRUCT& cs) override;
    void OnInitialUpdate() override;

  protected:
    void OnTapAndHold(framework::Point screen) override;

  private:
    TestWorld& m_world;
};

class TestFrame final : public framework::CFrameWnd {
  public:
    explicit TestFrame(TestWorld& world);
    ~TestFrame() override;
    int OnCreate(framework::CREATESTRUCT* cs) override;
    void OnDestroy() override;
    void OnHibernate() override;

  private:
    TestWorld& m_world;
};

class TestApp final : public framework::CWinApp {
  public:
    explicit TestApp(TestWorld& world);
    bool InitInstance() override;

  private:
    TestWorld& m_world;
};

// The six tooltip texts the view hands to the bar.
extern const char16_t* const kToolTips[6];

}  // namespace framework_test
