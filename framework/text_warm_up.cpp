#include "framework/text_warm_up.h"

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QTimer>

#include <utility>

#include "framework/dialog_window.h"
#include "framework/resource_module.h"
#include "framework/text_qt.h"

namespace framework {
namespace {

// A work that was just queued (an archive's open after the first paint) goes first.
constexpr int kStartMs = 50;
// While a modal window runs, look again this much later.
constexpr int kBusyMs = 100;
// Characters drawn in one step, well under a millisecond's work each time.
constexpr qsizetype kStepCharacters = 128;
// The image they are drawn on: room for a step's characters in rows.
constexpr int kImageSide = 384;

class TextWarmUp final : public QObject {
  public:
    TextWarmUp(QFont font, QString sample)
        : QObject(QCoreApplication::instance()),
          m_font(std::move(font)),
          m_sample(std::move(sample)) {
        m_steps.setInterval(0);
        connect(&m_steps, &QTimer::timeout, this, [this] { Step(); });
        QTimer::singleShot(kStartMs, this, [this] { m_steps.start(); });
    }

  private:
    void Step() {
        if (QApplication::activeModalWidget() != nullptr ||
            QApplication::activePopupWidget() != nullptr) {
            m_steps.setInterval(kBusyMs);
            return;
        }
        m_steps.setInterval(0);
        if (m_image.isNull()) {
            // Drawn as the window's backing store draws: opaque, at the screen's scale.
            const qreal scale = qApp->devicePixelRatio();
            const int side = static_cast<int>(kImageSide * scale);
            m_image = QImage(side, side, QImage::Format_RGB32);
            m_image.setDevicePixelRatio(scale);
        }
        {
            QPainter painter(&m_image);
            painter.setFont(m_font);
            painter.drawText(QRectF(0, 0, kImageSide, kImageSide), Qt::TextWrapAnywhere,
                             m_sample.mid(m_done, kStepCharacters));
        }
        m_done += kStepCharacters;
        if (m_done >= m_sample.size()) {
            m_steps.stop();
            deleteLater();
        }
    }

    QFont m_font;
    QString m_sample;
    qsizetype m_done = 0;
    QImage m_image;
    QTimer m_steps;
};

}  // namespace

void WarmUpDialogText(std::uint32_t templateId, std::u16string_view sample) {
    const DialogTemplate* dialogTemplate = FindDialogTemplate(templateId);
    if (dialogTemplate == nullptr ||
        qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        return;
    }
    // Owned by the application, which ends it with itself if it has not finished.
    new TextWarmUp(DialogFont(QApplication::font("QDialog"), *dialogTemplate), ToQString(sample));
}

}  // namespace framework
