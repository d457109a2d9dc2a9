// The lines that call the archive operations of one CUnzipArchive, which lives as long as the
// command table.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "archive/unzip_archive.h"
#include "driver/core/archive_level_commands.h"
#include "driver/core/name_bytes_argument.h"
#include "driver/core/script_arguments.h"
#include "workspace/output_folder.h"

namespace driver {
namespace {

struct ArchiveSession {
    // A script may use the archive before any set-path line; an empty path then names no file,
    // so the operations fail as for a missing archive instead of reading an unset buffer.
    explicit ArchiveSession(Transcript& t) : transcript(t) { archive.SetPath(u""); }
    Transcript& transcript;
    archive::CUnzipArchive archive;
};

using Session = std::shared_ptr<ArchiveSession>;

void WriteResult(Transcript& transcript, int result) {
    transcript.Line({"result", std::to_string(result)});
}

// The single argument of a line that takes one; it may hold spaces.
std::optional<std::string_view> OneArgument(const ScriptLine& line, std::string_view usage,
                                            std::string& error) {
    const auto words = LineWords(line, 1, usage, error);
    if (!words) {
        return std::nullopt;
    }
    return words->front();
}

bool NoArgument(const ScriptLine& line, std::string& error) {
    return LineWords(line, 0, {}, error).has_value();
}

CommandResult SetPath(ArchiveSession& s, const ScriptLine& line) {
    std::string error;
    const auto path = OneArgument(line, "PATH", error);
    if (!path) {
        return CommandResult::BadLine(error);
    }
    const std::u16string wide = DevicePathArgument(*path);
    s.archive.SetPath(wide.c_str());
    return CommandResult::Ok();
}

// Runs `use` on the single argument of a line turned into name bytes; a line without one is
// a bad line, and a text that gives no name bytes fails the command.
template <typename Use>
CommandResult WithNameBytes(const ScriptLine& line, std::string_view usage, Use use) {
    std::string error;
    const auto argument = OneArgument(line, usage, error);
    if (!argument) {
        return CommandResult::BadLine(error);
    }
    const auto bytes = NameBytesOf(NamePathArgument(*argument), error);
    if (!bytes) {
        return CommandResult::Fail(error);
    }
    use(bytes->data());
    return CommandResult::Ok();
}

// Runs `use` for a line that takes no argument.
template <typename Use>
CommandResult WithoutArgument(const ScriptLine& line, Use use) {
    std::string error;
    if (!NoArgument(line, error)) {
        return CommandResult::BadLine(error);
    }
    use();
    return CommandResult::Ok();
}

// As the program points the operations at a folder: the folder's name bytes, or no folder when
// they would not read back as that folder.
CommandResult SetOutputDir(ArchiveSession& s, const ScriptLine& line) {
    std::string error;
    const auto path = OneArgument(line, "PATH", error);
    if (!path) {
        return CommandResult::BadLine(error);
    }
    const std::u16string wide = DevicePathArgument(*path);
    if (!NameBytesOf(wide, error)) {
        return CommandResult::Fail(error);
    }
    workspace::SetOutputFolder(s.archive, wide.c_str());
    return CommandResult::Ok();
}

template <typename Operation>
CommandResult RunWithoutArgument(ArchiveSession& s, const ScriptLine& line, Operation operation) {
    return WithoutArgument(line, [&] { WriteResult(s.transcript, operation()); });
}

CommandResult Extract(ArchiveSession& s, const ScriptLine& line) {
    return WithNameBytes(line, "NAME", [&s](const char* bytes) {
        WriteResult(s.transcript, s.archive.ExtractEntry(bytes));
    });
}

CommandResult EntryInfo(ArchiveSession& s, const ScriptLine& line) {
    return WithNameBytes(line, "NAME", [&s](const char* bytes) {
        unz_file_info info{};
        const int result = s.archive.GetEntryInfo(bytes, &info);
        // The record's fields as they are: the month is printed as the record holds it.
        const tm_unz& d = info.tmu_date;
        const std::string date = "date=" + std::to_string(d.tm_year) + "/" +
                                 std::to_string(d.tm_mon) + "/" + std::to_string(d.tm_mday) + " " +
                                 std::to_string(d.tm_hour) + ":" + std::to_string(d.tm_min) + ":" +
                                 std::to_string(d.tm_sec);
        s.transcript.Line({"result", std::to_string(result),
                           "packed=" + std::to_string(info.compressed_size),
                           "unpacked=" + std::to_string(info.uncompressed_size), date});
    });
}

CommandResult GlobalInfo(ArchiveSession& s, const ScriptLine& line) {
    return WithoutArgument(line, [&s] {
        unz_global_info info{};
        const int result = s.archive.GetGlobalInfo(&info);
        s.transcript.Line({"result", std::to_string(result),
                           "entries=" + std::to_string(info.number_entry),
                           "comment=" + std::to_string(info.size_comment)});
    });
}

CommandResult Comment(ArchiveSession& s, const ScriptLine& line) {
    return WithoutArgument(line, [&s] {
        // As the Comment dialog reads it: the size from the global record, one byte more for the
        // terminator. A failed global read leaves the record cleared, so the buffer has one byte.
        unz_global_info info{};
        s.archive.GetGlobalInfo(&info);
        const std::uint32_t size = static_cast<std::uint32_t>(info.size_comment) + 1;
        std::vector<char> buffer(size, '\0');
        const int result = s.archive.ReadComment(buffer.data(), size);
        WriteResult(s.transcript, result);
        const std::size_t shown = std::clamp<std::int64_t>(result, 0, size);
        s.transcript.Line({"bytes", FormatHex(std::string_view(buffer.data(), shown))});
    });
}

void Add(CommandTable& table, const Session& session, std::string name,
         CommandResult (*handler)(ArchiveSession&, const ScriptLine&)) {
    table.Add(std::move(name),
              [session, handler](const ScriptLine& line) { return handler(*session, line); });
}

}  // namespace

void RegisterArchiveCommands(CommandTable& table, Transcript& transcript) {
    const auto session = std::make_shared<ArchiveSession>(transcript);
    Add(table, session, "set-path", SetPath);
    Add(table, session, "set-output-dir", SetOutputDir);
    Add(table, session, "extract", Extract);
    Add(table, session, "entry-info", EntryInfo);
    Add(table, session, "global-info", GlobalInfo);
    Add(table, session, "comment", Comment);
    Add(table, session, "placeholders", [](ArchiveSession& s, const ScriptLine& line) {
        return RunWithoutArgument(s, line, [&s] { return s.archive.CreatePlaceholders(); });
    });
    Add(table, session, "extract-all", [](ArchiveSession& s, const ScriptLine& line) {
        return RunWithoutArgument(s, line, [&s] { return s.archive.ExtractAll(); });
    });
}

void RegisterArchiveLevelCommands(CommandTable& table, Transcript& transcript) {
    RegisterArchiveCommands(table, transcript);
    RegisterTextCommands(table, transcript);
    RegisterWorkspaceCommands(table, transcript);
}

}  // namespace driver
