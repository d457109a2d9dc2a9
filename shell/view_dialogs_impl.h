#pragma once

// The program's dialogs for the view's commands: View file, Extract to, Comment and Property,
// each made on the stack of the call and run modally with no parent.

#include <memory>

#include "framework/progress_window.h"
#include "view/view_dialogs.h"

namespace shell {

class ViewDialogsImpl final : public view::ViewDialogs {
  public:
    void ViewFile(const char16_t* filePath,
                  std::unique_ptr<framework::ProgressWindow> progress) override;
    view::ExtractDestination ChooseExtractDestination(const char16_t* archivePath) override;
    void ShowComment(const char16_t* archivePath) override;
    void ShowProperty(std::int32_t mode, const char16_t* archivePath,
                      const char16_t* entryName) override;
};

}  // namespace shell
