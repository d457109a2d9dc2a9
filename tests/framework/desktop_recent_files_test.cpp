// The desktop's list of recently used files: an archive opened is added with its URI, MIME type
// and the program, the list's other entries and whatever else it holds stay, a second use brings
// the entry up to date instead of adding another, and a list that cannot be read, or a path
// that names no file, leaves everything as it was.

#include <gtest/gtest.h>

#include <QFile>
#include <QXmlStreamReader>

#include <filesystem>
#include <string>

#include "framework/desktop_recent_files.h"
#include "tests/support/host_files.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace {

// Points XDG_DATA_HOME into a temporary folder, so the user's own list is never touched. The
// folder must be declared before the variable, whose value is built from its path. The "data"
// folder is not created here: a test that wants an existing list makes it first, and the others
// leave that to the code under test.
struct ListFolder {
    test_support::TempDir dir;
    test_support::ScopedEnv data{"XDG_DATA_HOME", (dir.Path() / "data").string()};
    std::filesystem::path List() const { return dir.Path() / "data" / "recently-used.xbel"; }
    std::string Read() const {
        QFile file(QString::fromStdString(List().string()));
        // A list that cannot be opened reads as an empty string, the same as an empty file.
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    }
};

// "HREF COUNT MIME" per bookmark of the list, in order, for the program "dunmere-unzip".
std::vector<std::string> Bookmarks(const std::string& xml) {
    std::vector<std::string> found;
    QXmlStreamReader reader(QByteArray::fromStdString(xml));
    std::string current;
    std::string mime;
    // Address and MIME type are remembered until the application element that follows them inside
    // the same bookmark, so the result depends on that order in the file.
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        // The reader's name() leaves out the namespace prefix, so "application" below also matches
        // "bookmark:application".
        if (reader.name() == QLatin1String("bookmark")) {
            current = reader.attributes().value("href").toString().toStdString();
        } else if (reader.name() == QLatin1String("mime-type")) {
            mime = reader.attributes().value("type").toString().toStdString();
        } else if (reader.name() == QLatin1String("application") &&
                   reader.attributes().value("name") == QLatin1String("dunmere-unzip")) {
            // The exec attribute is appended after the MIME type. Bookmarks that only other
            // programs have registered give no line.
            found.push_back(
                current + " " + reader.attributes().value("count").toString().toStdString() + " " +
                mime + " " + reader.attributes().value("exec").toString().toStdString());
        }
    }
    // The loop also ends at a parse error, so without this check a damaged or empty list could
    // pass for one with few bookmarks.
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return found;
}

TEST(DesktopRecentFiles, NewListHoldsTheFile) {
    ListFolder folder;
    const auto zip = folder.dir.Path() / "\xE4\xBC\x9A\xE8\xAE\xAE.zip";
    // The signature and 18 zero bytes make 22 bytes, the end record that alone forms a valid empty
    // zip archive.
    test_support::WriteBytes(zip, "PK\x05\x06" + std::string(18, '\0'));

    ASSERT_TRUE(framework::AddToDesktopRecentFiles(zip.string(), "dunmere-unzip"));

    // Each UTF-8 byte of the name's two characters becomes a percent escape with upper-case
    // digits, so E4 BC 9A turns into %E4%BC%9A.
    const std::string url = "file://" + folder.dir.Path().string() + "/%E4%BC%9A%E8%AE%AE.zip";
    EXPECT_EQ(Bookmarks(folder.Read()),
              std::vector<std::string>{url + " 1 application/zip 'dunmere-unzip %u'"});
}

TEST(DesktopRecentFiles, KeepsOtherEntriesAndCountsASecondUse) {
    ListFolder folder;
    const auto zip = folder.dir.Path() / "a.zip";
    test_support::WriteBytes(zip, "PK\x05\x06" + std::string(18, '\0'));
    std::filesystem::create_directories(folder.List().parent_path());
    // A list as another program might leave it: one bookmark with its own MIME type, registered by
    // "writer" with a count of 3.
    const std::string other =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<xbel version=\"1.0\" xmlns:bookmark=\"http://www.freedesktop.org/standards/"
        "desktop-bookmarks\" xmlns:mime=\"http://www.freedesktop.org/standards/shared-mime-info\">"
        "<bookmark href=\"file:///home/u/report.odt\" added=\"2024-01-01T00:00:00Z\" "
        "modified=\"2024-01-01T00:00:00Z\" visited=\"2024-01-01T00:00:00Z\"><info><metadata "
        "owner=\"http://freedesktop.org\"><mime:mime-type type=\"application/x-other\"/>"
        "<bookmark:applications><bookmark:application name=\"writer\" exec=\"'writer %u'\" "
        "modified=\"2024-01-01T00:00:00Z\" count=\"3\"/></bookmark:applications></metadata>"
        "</info></bookmark></xbel>\n";
    test_support::WriteBytes(folder.List(), other);

    ASSERT_TRUE(framework::AddToDesktopRecentFiles(zip.string(), "dunmere-unzip"));
    // The first call adds the bookmark with a count of 1, and this one must find it by its address
    // and raise the count to 2.
    ASSERT_TRUE(framework::AddToDesktopRecentFiles(zip.string(), "dunmere-unzip"));

    const std::string list = folder.Read();
    // Searched in the raw text, because Bookmarks passes over entries of other programs.
    EXPECT_NE(list.find("file:///home/u/report.odt"), std::string::npos);
    EXPECT_NE(list.find("name=\"writer\""), std::string::npos);
    EXPECT_NE(list.find("application/x-other"), std::string::npos);
    // Comparing the whole vector also shows that the second use added no second bookmark for the
    // program.
    EXPECT_EQ(Bookmarks(list), std::vector<std::string>{"file://" + zip.string() +
                                                        " 2 application/zip 'dunmere-unzip %u'"});
}

TEST(DesktopRecentFiles, UnreadableListAndMissingFileChangeNothing) {
    ListFolder folder;
    const auto zip = folder.dir.Path() / "a.zip";
    test_support::WriteBytes(zip, "PK\x05\x06" + std::string(18, '\0'));
    std::filesystem::create_directories(folder.List().parent_path());
    // Cut off in the middle of an attribute, so no XML reader can get to the end of it.
    const std::string damaged = "<xbel version=\"1.0\"><bookmark href=";
    test_support::WriteBytes(folder.List(), damaged);

    // The archive itself exists, so the refusal comes from the list.
    EXPECT_FALSE(framework::AddToDesktopRecentFiles(zip.string(), "dunmere-unzip"));
    // The damaged text must still be there unchanged: a list that cannot be parsed is not replaced
    // by a fresh one, which would lose whatever it held.
    EXPECT_EQ(folder.Read(), damaged);
    // This path lies in the existing folder but no file was written there.
    EXPECT_FALSE(framework::AddToDesktopRecentFiles((folder.dir.Path() / "gone.zip").string(),
                                                    "dunmere-unzip"));
    EXPECT_EQ(folder.Read(), damaged);
}

}  // namespace
