/*
 * Answers modal requests with Qt windows and turns what the user did back into the program's own
 * terms: button ids, device paths, command ids. The host keeps no state between calls. Boxes,
 * choosers and popups are locals that block in exec and are gone on return, whereas the progress
 * window belongs to the caller, who drives it through Update. File names change form twice on the
 * way out, from Qt's text to host bytes and from those to a device path, and start folders take
 * the opposite way.
 */
#include "framework/qt_modal_host.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QUrl>

#include <algorithm>

#include "framework/dialog.h"
#include "framework/file_dialog.h"
#include "framework/geometry_qt.h"
#include "framework/menu.h"
#include "framework/menu_qt.h"
#include "framework/message_box.h"
#include "framework/text_qt.h"
#include "platform/device_path.h"
#include "platform/text_utf.h"

namespace framework {
namespace {

// Only the icon bits count, so the button flags in the same value cannot disturb the choice; no
// icon flag gives a box without an icon.
QMessageBox::Icon IconOf(unsigned type) {
    switch (type & MB_ICONMASK) {
        case MB_ICONERROR:
            return QMessageBox::Critical;
        case MB_ICONQUESTION:
            return QMessageBox::Question;
        case MB_ICONEXCLAMATION:
            return QMessageBox::Warning;
        case MB_ICONINFORMATION:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

// The bar counts in thousandths, so that sizes past the range of an int fit.
constexpr int kBarSteps = 1000;

// Shown with show, not exec, so the work goes on in the caller on the same thread. The window
// therefore lives only from the events that the constructor and Update let through.
class QtProgressWindow final : public ProgressWindow {
  public:
    explicit QtProgressWindow(std::u16string_view title) : m_dialog(MainWindow()) {
        m_dialog.setWindowTitle(ToQString(title));
        m_dialog.setWindowModality(Qt::ApplicationModal);
        m_dialog.setRange(0, kBarSteps);
        // By default the dialog resets and hides itself when the bar reaches its maximum. Here an
        // Update with `done` equal to `total` must leave it open, as more work may follow.
        m_dialog.setAutoClose(false);
        m_dialog.setAutoReset(false);
        // Without this, Qt holds the window back until the work has lasted a while.
        m_dialog.setMinimumDuration(0);
        m_dialog.setMinimumWidth(320);
        // The size must be settled before the centre is computed from it below.
        m_dialog.adjustSize();
        // Over the middle of the window whose work it shows, as the desktop puts a dialog of a
        // window; a window manager that places dialogs itself may still move it.
        if (const QWidget* owner = m_dialog.parentWidget()) {
            // Subtracting half the dialog's size from the owner's centre gives the top left
            // corner: centre (499, 399) and a 320 by 100 dialog, whose own centre is (159, 49),
            // give (340, 350).
            m_dialog.move(owner->frameGeometry().center() - m_dialog.rect().center());
        }
        m_dialog.show();
        QCoreApplication::processEvents();
    }
    void Update(std::u16string_view text, std::uint64_t done, std::uint64_t total) override {
        m_dialog.setLabelText(ToQString(text));
        // An empty total counts as finished, which also avoids dividing by zero, and a `done` past
        // `total` is held at a full bar. One of three gives 333 steps.
        const double part =
            total == 0 ? 1.0
                       : static_cast<double>(std::min(done, total)) / static_cast<double>(total);
        m_dialog.setValue(static_cast<int>(part * kBarSteps));
        QCoreApplication::processEvents();
    }
    // Only reads a flag. The press itself arrives while events are processed, so a loop has to
    // keep calling Update for this to change.
    bool CancelRequested() override { return m_dialog.wasCanceled(); }

  private:
    // The program's main window, when one shows.
    static QWidget* MainWindow() {
        // The list also holds hidden windows, hence the visibility test. With no match the dialog
        // has no parent and is not moved.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<QMainWindow*>(widget) != nullptr && widget->isVisible()) {
                return widget;
            }
        }
        return nullptr;
    }

    QProgressDialog m_dialog;
};

}  // namespace

std::unique_ptr<ProgressWindow> QtModalHost::ShowProgressWindow(std::u16string_view title) {
    return std::make_unique<QtProgressWindow>(title);
}

// Qt takes the patterns from the parentheses, separated by spaces. "Archives (*.zip)" with
// "*.zip;*.rar" loses its own list and becomes "Archives (*.zip *.rar)".
QString QtFileFilter(const FileFilter& filter) {
    QString description = ToQString(filter.description).trimmed();
    if (description.endsWith(QLatin1Char(')'))) {
        const qsizetype open = description.lastIndexOf(QLatin1Char('('));
        // Greater than 0, so a description that is nothing but a parenthesis is kept instead of
        // becoming empty.
        if (open > 0) {
            description = description.left(open).trimmed();
        }
    }
    QString patterns = ToQString(filter.patterns);
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    return description + QStringLiteral(" (") + patterns + QLatin1Char(')');
}

int QtModalHost::MessageBox(std::u16string_view text, std::u16string_view caption, unsigned type) {
    QMessageBox box(IconOf(type), ToQString(caption), ToQString(text));
    switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            break;
        case MB_YESNOCANCEL:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            break;
        case MB_YESNO:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            break;
        // Covers MB_OK and any type not listed above; the single button then makes the answer
        // IDOK.
        default:
            box.setStandardButtons(QMessageBox::Ok);
            break;
    }
    switch (box.exec()) {
        case QMessageBox::Cancel:
            return IDCANCEL;
        case QMessageBox::Yes:
            return IDYES;
        case QMessageBox::No:
            return IDNO;
        default:
            return IDOK;
    }
}

std::optional<std::u16string> QtModalHost::RunFileDialog(const FileDialogRequest& request) {
    QFileDialog dialog(nullptr,
                       request.openFileDialog ? QStringLiteral("Open") : QStringLiteral("Save As"));
    dialog.setAcceptMode(request.openFileDialog ? QFileDialog::AcceptOpen
                                                : QFileDialog::AcceptSave);
    // Opening accepts only a file that exists; saving must also accept a new name.
    dialog.setFileMode(request.openFileDialog ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    QStringList filters;
    for (const FileFilter& filter : ParseFileFilter(request.filter)) {
        filters << QtFileFilter(filter);
    }
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
    }
    // Set before selectFile, which works from the dialog's current directory.
    dialog.setDirectory(
        QFile::decodeName(QByteArray::fromStdString(platform::MyDocumentsHostPath())));
    if (!request.defaultExtension.empty()) {
        dialog.setDefaultSuffix(ToQString(request.defaultExtension));
    }
    if (!request.fileName.empty()) {
        dialog.selectFile(ToQString(request.fileName));
    }
    // The second test guards constFirst below, which needs a list that is not empty.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    // Kept in a named variable because the view passed on the next line points into its bytes.
    const QByteArray host = QFile::encodeName(dialog.selectedFiles().constFirst());
    return platform::DevicePathFromHost(std::string_view(host.constData(), host.size()));
}

int QtModalHost::RunDialog(CDialog& dialog) {
    QDialog* window = dialog.Widget();
    if (window == nullptr) {
        return -1;
    }
    dialog.RunInitialisation();
    // Initialisation may already have ended the dialog or destroyed its widget. Running exec then
    // would wait for an end that has already come, or use a dangling `window`, so the widget is
    // asked for again.
    if (!dialog.IsEnded() && dialog.Widget() != nullptr) {
        window->exec();
    }
    return dialog.GetResult();
}

std::optional<std::u16string> QtModalHost::ChooseFolder(std::u16string_view title,
                                                        std::u16string_view start) {
    QFileDialog dialog(nullptr, ToQString(title));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    const std::string startHost =
        start.empty() ? platform::MyDocumentsHostPath() : platform::HostPathFromDevice(start);
    dialog.setDirectory(QFile::decodeName(QByteArray::fromStdString(startHost)));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    const QByteArray host = QFile::encodeName(dialog.selectedFiles().constFirst());
    return platform::DevicePathFromHost(std::string_view(host.constData(), host.size()));
}

ReplaceAnswer QtModalHost::AskReplace(std::u16string_view /*name*/, std::u16string_view text) {
    QMessageBox box(QMessageBox::Question, ToQString(MessageBoxCaption()), ToQString(text));
    // Replace and Replace all share a role, so the answer is found by comparing button pointers,
    // not roles.
    QPushButton* replace = box.addButton(QStringLiteral("Replace"), QMessageBox::YesRole);
    QPushButton* replaceAll = box.addButton(QStringLiteral("Replace all"), QMessageBox::YesRole);
    QPushButton* skip = box.addButton(QStringLiteral("Skip"), QMessageBox::NoRole);
    QPushButton* cancel = box.addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    box.setDefaultButton(replace);
    // Escape or closing the box thus counts as Cancel, and the final return gives the same answer
    // for anything unmatched.
    box.setEscapeButton(cancel);
    box.exec();
    const QAbstractButton* pressed = box.clickedButton();
    if (pressed == replace) {
        return ReplaceAnswer::Replace;
    }
    if (pressed == replaceAll) {
        return ReplaceAnswer::ReplaceAll;
    }
    if (pressed == skip) {
        return ReplaceAnswer::Skip;
    }
    return ReplaceAnswer::Cancel;
}

bool QtModalHost::OpenUrl(std::string_view url) {
    // The bytes are taken as already percent-encoded, so "%20" stands for a space. The length is
    // passed because a view need not end in a null.
    return QDesktopServices::openUrl(
        QUrl::fromEncoded(QByteArray(url.data(), static_cast<qsizetype>(url.size()))));
}

CommandId QtModalHost::TrackPopupMenu(const CMenu& popup, Point screen, unsigned /*flags*/) {
    QMenu menu;
    FillQMenu(menu, popup);
    // The action belongs to `menu`, so its command is read before the return destroys both.
    const QAction* chosen = menu.exec(ToQPoint(screen));
    return chosen != nullptr ? chosen->data().toUInt() : 0;
}

}  // namespace framework
