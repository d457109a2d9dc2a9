#pragma once

// What the archive tests share: a temporary folder holding one written archive and an output
// folder, a CUnzipArchive pointed at both, the message boxes it shows, and a listing of the
// files it wrote.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "archive/password_provider.h"
#include "archive/unzip_archive.h"
#include "tests/support/message_recorder.h"
#include "tests/support/temp_dir.h"
#include "tests/support/zip_writer.h"

namespace archive_test {

using test_support::RecordedMessage;

// The boxes the archive operations show, spelled out here rather than taken from the code
// under test.
inline RecordedMessage Box(std::u16string_view text, std::u16string_view caption) {
    return test_support::ErrorBox(text, caption);
}

inline const RecordedMessage kOpeningZip = Box(u"Error opening ZIP file", u"r1ivuva");
inline const RecordedMessage kOpeningZipForEntry = Box(u"Error opening ZIP file", u"r1ivuva Error");
inline const RecordedMessage kOpenEntry = Box(u"Error open ZIP file", u"r1ivuva");
inline const RecordedMessage kOpeningOutput = Box(u"Error opening output file(s)", u"r1ivuva");
inline const RecordedMessage kWritingOutput = Box(u"Error writing output file(s)", u"r1ivuva");
inline const RecordedMessage kReadingZip = Box(u"Error reading ZIP file", u"r1ivuva");
inline const RecordedMessage kUnzipError = Box(u"Unzip error", u"Unzip");
inline const RecordedMessage kRequestError = Box(u"Request a file error", u"Unzip");

// Answers every password question with the same password, or declines them all when it has
// none, and counts the questions.
class FixedPassword final : public archive::PasswordProvider {
  public:
    explicit FixedPassword(std::optional<std::string> answer) : m_answer(std::move(answer)) {}
    std::optional<std::vector<std::string>> AskPassword(const archive::ShownName&, bool) override {
        ++asks;
        if (!m_answer) {
            return std::nullopt;
        }
        return std::vector<std::string>{*m_answer};
    }
    int asks = 0;

  private:
    std::optional<std::string> m_answer;
};

// Name -> content of every regular file directly in `dir` (none when it does not exist).
std::map<std::string, std::string> FilesIn(const std::filesystem::path& dir);

// The bytes of a device path made of ASCII characters.
std::string AsciiBytes(std::u16string_view devicePath);

class ArchiveSandbox {
  public:
    ArchiveSandbox();

    // Writes the archive as "test.zip" and points the archive object at it.
    void WriteArchive(const test_support::ZipArchive& layout);
    void WriteArchiveBytes(std::string_view bytes);

    // Points g_szOutputDir at `dir` (a host path inside the sandbox).
    void SetOutputDir(const std::filesystem::path& dir);

    const test_support::TempDir& Root() const { return m_root; }
    std::filesystem::path ArchivePath() const { return m_root / "test.zip"; }
    std::filesystem::path OutputDir() const { return m_root / "out"; }
    archive::CUnzipArchive& Archive() { return m_archive; }
    const std::vector<RecordedMessage>& Messages() const { return m_messages.Messages(); }

  private:
    test_support::TempDir m_root;
    test_support::MessageRecorder m_messages;
    archive::CUnzipArchive m_archive;
};

}  // namespace archive_test
