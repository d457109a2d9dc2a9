// The lines that call the code page detection and conversions directly.

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "driver/core/archive_level_commands.h"
#include "driver/core/name_bytes_argument.h"
#include "driver/core/script_arguments.h"
#include "encoding/code_page_converter.h"
#include "encoding/code_page_detection.h"
#include "platform/device_path.h"
#include "platform/mapped_file.h"

#include <sys/stat.h>

namespace driver {
namespace {

// The View dialog never looks further than this into a file's text to choose its code page.
constexpr std::size_t kDetectionLimit = 1000;

std::optional<std::vector<unsigned char>> HexArgument(std::string_view text, std::string& error) {
    auto bytes = ParseHex(text);
    if (!bytes) {
        error = "not a hex byte string: " + std::string(text);
    }
    return bytes;
}

void WriteCodePage(Transcript& transcript, std::int32_t codePage) {
    transcript.Line({"codepage", std::to_string(codePage)});
}

CommandResult Detect(Transcript& transcript, const ScriptLine& line) {
    std::string error;
    const auto words = LineWords(line, 1, "HEX", error);
    if (!words) {
        return CommandResult::BadLine(error);
    }
    auto bytes = HexArgument(words->front(), error);
    if (!bytes) {
        return CommandResult::BadLine(error);
    }
    // The callers' texts end with a NUL, which the detection may read as the last trail byte.
    const auto length = static_cast<std::int32_t>(bytes->size());
    bytes->push_back(0);
    WriteCodePage(transcript, encoding::DetectChineseCodePage(bytes->data(), length));
    return CommandResult::Ok();
}

bool IsEmptyFile(const std::string& hostPath) {
    struct stat st {};
    return ::stat(hostPath.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0;
}

CommandResult DetectFile(Transcript& transcript, const ScriptLine& line) {
    std::string error;
    const auto words = LineWords(line, 1, "PATH", error);
    if (!words) {
        return CommandResult::BadLine(error);
    }
    const std::u16string path = DevicePathArgument(words->front());
    const auto mapped = platform::MappedFile::Open(path);
    if (!mapped) {
        // An empty file cannot be mapped; its text is empty, like that of a file starting
        // with a NUL.
        if (IsEmptyFile(platform::HostPathFromDevice(path))) {
            const unsigned char terminator = 0;
            WriteCodePage(transcript, encoding::DetectChineseCodePage(&terminator, 0));
            return CommandResult::Ok();
        }
        return CommandResult::Fail("cannot read the file " + std::string(words->front()));
    }
    // The text runs to the first NUL or the end of the file. The detection may read the byte
    // after its last one, so it works on a terminated copy of what it may look at: the first
    // 1000 bytes of the text and the byte after them.
    const auto bytes = mapped->Bytes();
    const auto nul = std::find(bytes.begin(), bytes.end(), 0);
    const auto textLength = static_cast<std::size_t>(nul - bytes.begin());
    const std::size_t scanned = std::min(textLength, kDetectionLimit);
    std::vector<unsigned char> copy(bytes.begin(),
                                    bytes.begin() + std::min(textLength, scanned + 1));
    copy.push_back(0);
    WriteCodePage(transcript,
                  encoding::DetectChineseCodePage(copy.data(), static_cast<std::int32_t>(scanned)));
    return CommandResult::Ok();
}

CommandResult NameBytes(Transcript& transcript, const ScriptLine& line) {
    std::string error;
    const auto words = LineWords(line, 1, "TEXT", error);
    if (!words) {
        return CommandResult::BadLine(error);
    }
    const auto bytes = NameBytesOf(WideText(words->front()), error);
    if (!bytes) {
        return CommandResult::Fail(error);
    }
    transcript.Line({"bytes", FormatHex(platform::BoundedView(*bytes))});
    return CommandResult::Ok();
}

CommandResult ToWide(Transcript& transcript, const ScriptLine& line) {
    std::string error;
    const auto words = LineWords(line, 2, "CP HEX", error);
    if (!words) {
        return CommandResult::BadLine(error);
    }
    const auto codePage = ParseInt32((*words)[0]);
    if (!codePage) {
        return CommandResult::BadLine("not a code page number: " + std::string((*words)[0]));
    }
    auto bytes = HexArgument((*words)[1], error);
    if (!bytes) {
        return CommandResult::BadLine(error);
    }
    bytes->push_back(0);
    // Each byte gives at most one wide character, so a capacity of the text's bytes and the
    // terminator always holds the whole result, as in the Comment dialog.
    const std::size_t textLength = std::strlen(reinterpret_cast<const char*>(bytes->data()));
    std::vector<char16_t> wide(textLength + 1, u'\0');
    const std::int32_t result =
        encoding::BytesToWide(wide.data(), reinterpret_cast<const char*>(bytes->data()),
                              static_cast<std::int32_t>(wide.size()), *codePage);
    const auto end = std::find(wide.begin(), wide.end(), u'\0');
    const std::u16string_view text(wide.data(), static_cast<std::size_t>(end - wide.begin()));
    transcript.Line({"result", std::to_string(result), "text", TranscriptText(text)});
    return CommandResult::Ok();
}

void Add(CommandTable& table, Transcript& transcript, std::string name,
         CommandResult (*handler)(Transcript&, const ScriptLine&)) {
    table.Add(std::move(name),
              [&transcript, handler](const ScriptLine& line) { return handler(transcript, line); });
}

}  // namespace

void RegisterTextCommands(CommandTable& table, Transcript& transcript) {
    Add(table, transcript, "detect", Detect);
    Add(table, transcript, "detect-file", DetectFile);
    Add(table, transcript, "name-bytes", NameBytes);
    Add(table, transcript, "to-wide", ToWide);
}

}  // namespace driver
