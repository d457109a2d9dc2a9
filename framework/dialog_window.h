#pragma once

// The Qt window of a dialog. The window system's requests (Escape, the close box, Enter without
// a default button) become the dialog's own OnCancel and OnOK, so the dialog decides when it
// ends; EndDialog then finishes the window.

#include <QDialog>
#include <QFont>

namespace framework {

class CDialog;
struct DialogTemplate;

// The font of a dialog made from `dialogTemplate`: the window's own font with the template's
// family and size. Its controls, the text boxes among them, show their text in it.
QFont DialogFont(QFont windowFont, const DialogTemplate& dialogTemplate);

class DialogWindow final : public QDialog {
  public:
    explicit DialogWindow(CDialog* dialog) : m_dialog(dialog) {}
    void Orphan() { m_dialog = nullptr; }
    // Ends the window's run with `result`.
    void Finish(int result) { QDialog::done(result); }

    void accept() override;
    void reject() override;
    void done(int result) override;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    CDialog* m_dialog;
};

}  // namespace framework
