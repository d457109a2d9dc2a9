/*
 * Records a file in the desktop's XML list of recently used files. The list is read whole into
 * memory and a new text is built beside it: a fresh document when there is none yet, else a
 * token-by-token copy that drops the file's old bookmark and writes a new one just before the root
 * closes. The old bookmark's time of adding and use count carry over into the new one. The list on
 * disk is replaced only after the new text is complete, so a parse error leaves it standing.
 */
#include "framework/desktop_recent_files.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QSaveFile>
#include <QUrl>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cstdlib>

namespace framework {
namespace {

constexpr char kBookmarkNs[] = "http://www.freedesktop.org/standards/desktop-bookmarks";
constexpr char kMimeNs[] = "http://www.freedesktop.org/standards/shared-mime-info";

// UTC with six decimals: Qt gives milliseconds and the literal 000 fills up to microseconds, so 5
// ms past the second ends in .005000Z.
QString Now() {
    return QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz000Z"));
}

// What the list held of the file before: when it was added, how often this program used it.
struct Earlier {
    QString added;
    int count = 0;
};

// Reads the file's own bookmark up to its end, noting what stays.
Earlier ReadOwnBookmark(QXmlStreamReader& reader, const QString& appName) {
    Earlier earlier;
    earlier.added = reader.attributes().value(QStringLiteral("added")).toString();
    // The reader stands on the bookmark's start tag, so one element is open already. The loop
    // stops on the matching end tag, which is thus consumed here; on broken XML atEnd() ends it
    // early and the caller finds the error.
    int depth = 1;
    while (depth > 0 && !reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            if (reader.name() == QLatin1String("application") &&
                reader.attributes().value(QStringLiteral("name")) == appName) {
                earlier.count = reader.attributes().value(QStringLiteral("count")).toInt();
            }
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    return earlier;
}

void WriteBookmark(QXmlStreamWriter& writer, const QString& href, const QString& mimeType,
                   const QString& appName, const Earlier& earlier) {
    const QString now = Now();
    writer.writeStartElement(QStringLiteral("bookmark"));
    writer.writeAttribute(QStringLiteral("href"), href);
    writer.writeAttribute(QStringLiteral("added"), earlier.added.isEmpty() ? now : earlier.added);
    writer.writeAttribute(QStringLiteral("modified"), now);
    writer.writeAttribute(QStringLiteral("visited"), now);
    writer.writeStartElement(QStringLiteral("info"));
    writer.writeStartElement(QStringLiteral("metadata"));
    writer.writeAttribute(QStringLiteral("owner"), QStringLiteral("http://freedesktop.org"));
    // An empty element takes attributes until the next element is written, so the type below lands
    // on mime-type, and later name to count land on application.
    writer.writeEmptyElement(QString::fromLatin1(kMimeNs), QStringLiteral("mime-type"));
    writer.writeAttribute(QStringLiteral("type"), mimeType);
    writer.writeStartElement(QString::fromLatin1(kBookmarkNs), QStringLiteral("applications"));
    writer.writeEmptyElement(QString::fromLatin1(kBookmarkNs), QStringLiteral("application"));
    writer.writeAttribute(QStringLiteral("name"), appName);
    writer.writeAttribute(QStringLiteral("exec"), QStringLiteral("'%1 %u'").arg(appName));
    writer.writeAttribute(QStringLiteral("modified"), now);
    // A first use writes 0 + 1 = 1; an entry that held 4 for this program comes back with 5.
    writer.writeAttribute(QStringLiteral("count"), QString::number(earlier.count + 1));
    writer.writeEndElement();  // applications
    writer.writeEndElement();  // metadata
    writer.writeEndElement();  // info
    writer.writeEndElement();  // bookmark
}

}  // namespace

std::string DesktopRecentFilesPath() {
    const char* data = std::getenv("XDG_DATA_HOME");
    QString folder;
    // Only an absolute path counts; an unset, empty or relative value falls back to the home
    // folder.
    if (data != nullptr && data[0] == '/') {
        folder = QFile::decodeName(data);
    } else {
        folder = QDir::homePath() + QStringLiteral("/.local/share");
    }
    return QFile::encodeName(folder + QStringLiteral("/recently-used.xbel")).toStdString();
}

bool AddToDesktopRecentFiles(const std::string& hostPath, std::string_view appNameBytes) {
    const QString path = QFile::decodeName(QByteArray::fromStdString(hostPath));
    const QFileInfo file(path);
    if (!file.isFile() || appNameBytes.empty()) {
        return false;
    }
    const QString appName =
        QString::fromUtf8(appNameBytes.data(), static_cast<qsizetype>(appNameBytes.size()));
    const QString href =
        QString::fromLatin1(QUrl::fromLocalFile(file.absoluteFilePath()).toEncoded());
    const QString mimeType = QMimeDatabase().mimeTypeForFile(file).name();
    const QString listPath = QFile::decodeName(QByteArray::fromStdString(DesktopRecentFilesPath()));

    QByteArray old;
    {
        QFile list(listPath);
        if (list.exists()) {
            // A list that exists but will not open ends the call; going on with an empty text
            // would replace it with a list of one entry.
            if (!list.open(QIODevice::ReadOnly)) {
                return false;
            }
            old = list.readAll();
        }
    }
    QByteArray written;
    QXmlStreamWriter writer(&written);
    writer.setAutoFormatting(true);
    if (old.trimmed().isEmpty()) {
        writer.writeStartDocument();
        writer.writeStartElement(QStringLiteral("xbel"));
        writer.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
        writer.writeNamespace(QString::fromLatin1(kBookmarkNs), QStringLiteral("bookmark"));
        writer.writeNamespace(QString::fromLatin1(kMimeNs), QStringLiteral("mime"));
        WriteBookmark(writer, href, mimeType, appName, {});
        writer.writeEndElement();
        writer.writeEndDocument();
    } else {
        // Every token of the list is written back as it was, but for this file's own entry,
        // which goes and comes back up to date at the end.
        QXmlStreamReader reader(old);
        Earlier earlier;
        int depth = 0;
        bool sawList = false;
        while (!reader.atEnd()) {
            const QXmlStreamReader::TokenType token = reader.readNext();
            if (token == QXmlStreamReader::Invalid) {
                break;
            }
            if (token == QXmlStreamReader::StartElement) {
                ++depth;
                if (depth == 1) {
                    sawList = reader.name() == QLatin1String("xbel");
                }
                if (depth == 2 && reader.name() == QLatin1String("bookmark") &&
                    reader.attributes().value(QStringLiteral("href")) == href) {
                    earlier = ReadOwnBookmark(reader, appName);
                    // Takes back the ++depth of the start tag, as ReadOwnBookmark has consumed the
                    // end tag. Skipping the write drops the old entry; should the href occur
                    // twice, both go and the later one's data is kept.
                    --depth;
                    continue;
                }
            } else if (token == QXmlStreamReader::EndElement) {
                if (depth == 1 && sawList) {
                    WriteBookmark(writer, href, mimeType, appName, earlier);
                }
                --depth;
            }
            writer.writeCurrentToken(reader);
        }
        // A parse error, a cut-off list included, or a root other than xbel gives up here, before
        // the disk is touched.
        if (reader.hasError() || !sawList) {
            return false;
        }
    }

    if (!QDir().mkpath(QFileInfo(listPath).absolutePath())) {
        return false;
    }
    QSaveFile list(listPath);
    // QSaveFile writes to a temporary file and commit() renames it over the list, so a failed or
    // short write leaves the old list whole.
    if (!list.open(QIODevice::WriteOnly) || list.write(written) != written.size()) {
        list.cancelWriting();
        return false;
    }
    return list.commit();
}

}  // namespace framework
