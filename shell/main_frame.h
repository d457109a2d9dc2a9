#pragma once

// The main frame: the window around the list view, with the command bar that holds the File
// menu, the five buttons and the close button. It makes the command bar's tooltip texts when it
// is created and frees them when it is destroyed, and closes on the low-memory request. It opens
// at a desktop window's size, the list filling it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/frame_wnd.h"

class CMainFrame : public framework::CFrameWnd {
  public:
    CMainFrame();
    ~CMainFrame() override;

    bool PreCreateWindow(framework::CREATESTRUCT& cs) override;
    int OnCreate(framework::CREATESTRUCT* cs) override;
    void OnDestroy() override;
    // The window's place and size of the last run, and this run's for the next.
    void RestoreWindowPlace();
    void SaveWindowPlace();
    // Closes exactly as the close button does; the workspace is left as it is.
    void OnHibernate() override;
    // A dropped archive opens as one named on the command line.
    void OnDropFiles(std::vector<std::string> hostPaths) override;

    // A heap copy of string `id` (at most 255 characters) that the caller owns; an empty text
    // when the string is missing, null when no memory can be had.
    static std::unique_ptr<char16_t[]> LoadStringCopy(std::uint32_t id);
};
