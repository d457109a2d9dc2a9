#include "shell/command_line_batch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "archive/central_directory.h"
#include "archive/dos_date.h"
#include "archive/entry_names.h"
#include "archive/entry_renames.h"
#include "archive/progress_observer.h"
#include "archive/unzip_archive.h"
#include "encoding/code_page_converter.h"
#include "framework/resource_module.h"
#include "framework/translation.h"
#include "platform/code_pages.h"
#include "platform/device_path.h"
#include "platform/host_folder.h"
#include "platform/message_box.h"
#include "platform/settings.h"
#include "platform/text_utf.h"
#include "shell/command_line_texts.h"
#include "shell/resources/program_resources.h"
#include "shell/terminal_password_provider.h"
#include "view/test_report_text.h"
#include "workspace/name_code_page.h"

namespace shell {
namespace {

constexpr std::string_view kProgram = "dunmere-unzip: ";

void WriteLine(std::FILE* stream, std::string_view text) {
    std::string line(text);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stream);
    std::fflush(stream);
}

void Complain(std::string_view text) {
    WriteLine(stderr, std::string(kProgram) + std::string(text));
}

// What the archive operations would show in a box goes to standard error in the user's language,
// as the box would show it, its caption (a window's) left out.
class BoxesToStandardError {
  public:
    BoxesToStandardError()
        : m_previous(platform::SetMessageBoxHandler(
              [](std::u16string_view text, std::u16string_view, platform::MessageIcon) {
                  Complain(platform::Utf16ToUtf8(framework::Tr(text)));
              })) {}
    ~BoxesToStandardError() { platform::SetMessageBoxHandler(std::move(m_previous)); }
    BoxesToStandardError(const BoxesToStandardError&) = delete;
    BoxesToStandardError& operator=(const BoxesToStandardError&) = delete;

  private:
    platform::MessageBoxHandler m_previous;
};

// On a terminal, one line that shows the entry in hand and how much of it is done, rewritten as
// it goes and cleared at the end; elsewhere nothing.
class TerminalProgress final : public archive::ProgressObserver {
  public:
    TerminalProgress() : m_shown(::isatty(STDERR_FILENO) == 1) {}
    ~TerminalProgress() override {
        if (m_shown && m_drawn) {
            std::fputs("\r\033[K", stderr);
            std::fflush(stderr);
        }
    }
    TerminalProgress(const TerminalProgress&) = delete;
    TerminalProgress& operator=(const TerminalProgress&) = delete;

    void EntryStarted(const archive::ShownName& name, std::uint64_t size) override {
        m_name = platform::Utf16ToUtf8(encoding::NameBytesToWide(name.bytes, name.codePage));
        m_size = size;
        m_percent = -1;
        Draw(0);
    }
    bool EntryProgress(std::uint64_t done) override {
        Draw(done);
        return true;
    }
    void EntryEnded() override {}

  private:
    void Draw(std::uint64_t done) {
        if (!m_shown) {
            return;
        }
        const int percent = m_size == 0 ? 100 : static_cast<int>(done * 100 / m_size);
        if (percent == m_percent) {
            return;
        }
        m_percent = percent;
        std::fprintf(stderr, "\r\033[K%3d%%  %s", percent, m_name.c_str());
        std::fflush(stderr);
        m_drawn = true;
    }

    bool m_shown;
    bool m_drawn = false;
    std::string m_name;
    std::uint64_t m_size = 0;
    int m_percent = -1;
};

std::u16string HostName(const std::string& hostPath) {
    return platform::HostBytesToUtf16(hostPath);
}

std::string HostText(const std::string& hostPath) {
    return platform::Utf16ToUtf8(HostName(hostPath));
}

// The archive as a regular file that can be read, else why not.
std::optional<std::string> ArchiveProblem(const std::string& hostPath) {
    struct stat status {};
    if (::stat(hostPath.c_str(), &status) != 0) {
        return HostText(hostPath) + ": " + std::strerror(errno);
    }
    if (!S_ISREG(status.st_mode)) {
        return texts::Said(texts::kNotAFile, HostName(hostPath));
    }
    return std::nullopt;
}

// The names of the file entries as their rows show them, in archive order, with the record of
// each: the base name in its own code page (UTF-8 for a name that says so), or the numbered name
// an entry sharing it was given.
template <typename Act>
void ForEachFileEntry(const archive::CentralDirectory& walked, Act act) {
    const std::uint32_t codePage = platform::AnsiCodePage();
    const archive::EntryRenames renames = archive::EntryRenames::Of(walked, codePage);
    std::string name;
    for (std::size_t position = 0; position < walked.size(); ++position) {
        const archive::CentralDirectory::Entry& entry = walked[position];
        name.assign(walked.OwnNameOf(entry));
        name.push_back('\0');
        const std::uint32_t own = walked.HasOwnUtf8Name(entry) ? platform::kUtf8CodePage : codePage;
        if (const auto base = archive::BaseNameOfEntryName(name, own)) {
            act(encoding::NameBytesToWide(renames.NameOf(position).value_or(*base), own), entry);
        }
    }
}

std::string DateText(std::uint32_t dosDate) {
    const tm_unz date = archive::DecodeDosDateTime(dosDate);
    char text[32];
    std::snprintf(text, sizeof(text), "%04u-%02u-%02u %02u:%02u:%02u", date.tm_year, date.tm_mon,
                  date.tm_mday, date.tm_hour, date.tm_min, date.tm_sec);
    return text;
}

int List(const archive::CentralDirectory& walked) {
    ForEachFileEntry(
        walked, [&](const std::u16string& shown, const archive::CentralDirectory::Entry& e) {
            WriteLine(stdout, platform::Utf16ToUtf8(shown) + '\t' +
                                  std::to_string(e.uncompressedSize) + '\t' + DateText(e.dosDate));
        });
    return 0;
}

int ExtractTo(const CommandLineOptions& options, archive::CUnzipArchive& archive) {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::absolute(options.extractTo, error);
    if (error || (!std::filesystem::is_directory(folder, error) &&
                  !std::filesystem::create_directories(folder, error))) {
        Complain(texts::Said(
            texts::kCannotMakeFolder, HostName(options.extractTo),
            error ? platform::Utf8ToUtf16(error.message()) : framework::Tr(texts::kNotAFolder)));
        return 1;
    }
    // A file that stands there already is replaced only when asked: otherwise the run stops at
    // it, keeping the files before it, and says which it was.
    std::optional<std::u16string> refused;
    const platform::HostFolder destination = platform::HostFolder::Open(folder.string());
    archive::OutputTarget target{.folder = &destination,
                                 .layout = options.keepFolders ? archive::FolderLayout::KeepFolders
                                                               : archive::FolderLayout::Flat,
                                 .replace = options.overwrite ? archive::ReplacePolicy::Replace
                                                              : archive::ReplacePolicy::Ask,
                                 .ask = [&refused](const archive::ShownName& name) {
                                     refused = encoding::NameBytesToWide(name.bytes, name.codePage);
                                     return archive::ReplaceAnswer::Cancel;
                                 }};
    const int extracted = archive.ExtractAll(target);
    if (refused) {
        Complain(texts::Said(texts::kAlreadyExists, *refused, HostName(folder.string())));
        return 1;
    }
    return extracted != 0 ? 0 : 1;
}

int Test(archive::CUnzipArchive& archive) {
    const archive::TestReport report = archive.TestAll();
    if (!report.opened) {
        return 1;
    }
    bool damaged = false;
    const std::string text = platform::Utf16ToUtf8(view::TestReportText(report, damaged));
    if (damaged) {
        Complain(text);
        return 1;
    }
    WriteLine(stdout, text);
    return 0;
}

}  // namespace

int RunBatch(const CommandLineOptions& options) {
    // A script has no box to read: every failure says its cause beside its message, as
    // DUNMERE_TRACE=1 has the window say it, unless the setting says otherwise.
    ::setenv("DUNMERE_TRACE", "1", 0);
    const std::string& archivePath = options.archives.front();
    if (const auto problem = ArchiveProblem(archivePath)) {
        Complain(*problem);
        return 1;
    }
    // The resources in the user's language, as the window installs them: Test's closing text.
    const framework::ResourceModule translated = framework::TranslatedResources(ProgramResources());
    const framework::ScopedResourceModule resources(translated);
    const BoxesToStandardError boxes;
    const std::u16string device = platform::DevicePathFromHost(archivePath);
    std::optional<archive::CentralDirectory> walked =
        archive::CentralDirectory::Read(device.c_str());
    if (!walked) {
        Complain(texts::Said(texts::kNotAnArchive, HostName(archivePath)));
        return 1;
    }
    workspace::FollowArchiveNameCodePage(walked);
    if (options.batch == BatchMode::List) {
        return List(*walked);
    }
    TerminalPasswordProvider passwords;
    TerminalProgress progress;
    archive::CUnzipArchive archive;
    archive.SetPath(device.c_str());
    archive.SetPasswordProvider(&passwords);
    archive.SetProgressObserver(&progress);
    return options.batch == BatchMode::ExtractTo ? ExtractTo(options, archive) : Test(archive);
}

}  // namespace shell
