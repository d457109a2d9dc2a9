/*
 * Turns the command line into one script run and its exit status. The options are read and the
 * script source opened before the program path and the message-box handler are replaced, so a
 * usage or open error returns with neither touched. The registrars then fill a fresh command
 * table, and RunScript works through the chosen stream with it. Errors found here go to the same
 * transcript the handlers write to.
 */
#include "driver/core/driver_main.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "driver/core/message_box_lines.h"
#include "driver/core/script_arguments.h"
#include "driver/core/script_runner.h"
#include "platform/program_path.h"

namespace driver {
namespace {

constexpr std::string_view kUsage = "usage: dunmere-unzip-drive [--program-path PATH] SCRIPT|-";

struct Options {
    std::optional<std::string> programPath;
    std::string script;
};

std::optional<Options> ReadOptions(std::span<const char* const> args) {
    Options options;
    bool haveScript = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--program-path") {
            // Refused when the path is missing or the option is given twice.
            if (i + 1 >= args.size() || options.programPath) {
                return std::nullopt;
            }
            // Steps over the value: for "--program-path P s", i moves from 1 to 2 here and the
            // loop goes on at 3 with s as the script.
            options.programPath = args[++i];
        } else if (!haveScript && (arg == "-" || !arg.starts_with("--"))) {
            options.script = arg;
            haveScript = true;
        } else {
            return std::nullopt;
        }
    }
    if (!haveScript) {
        return std::nullopt;
    }
    return options;
}

// Restores the program's own path when the driver ends, so that a driver run inside a test
// process leaves nothing behind.
class ProgramPathOverride {
  public:
    // Without the option, neither the constructor nor the destructor touches the program path.
    explicit ProgramPathOverride(const std::optional<std::string>& path) : m_active(path) {
        if (m_active) {
            platform::SetProgramPath(DevicePathArgument(*path));
        }
    }
    ~ProgramPathOverride() {
        if (m_active) {
            platform::SetProgramPath({});
        }
    }
    ProgramPathOverride(const ProgramPathOverride&) = delete;
    ProgramPathOverride& operator=(const ProgramPathOverride&) = delete;

  private:
    bool m_active;
};

int RunWithTable(std::istream& in, std::span<const CommandRegistrar> registrars,
                 Transcript& transcript) {
    // The table and everything its handlers own go before the message-box handler is restored.
    CommandTable table;
    for (const CommandRegistrar registrar : registrars) {
        registrar(table, transcript);
    }
    ScriptReader reader(in);
    return RunScript(reader, table, transcript);
}

}  // namespace

int DriverMain(std::span<const char* const> args, std::span<const CommandRegistrar> registrars,
               std::ostream& out) {
    Transcript transcript(out);
    const auto options = ReadOptions(args);
    if (!options) {
        transcript.Error(kUsage);
        return kExitFailed;
    }

    std::ifstream file;
    std::istream* in = &std::cin;
    if (options->script != "-") {
        std::error_code ec;
        // Opening a folder as a stream can succeed on Linux and fail only at the first read, so it
        // is ruled out beforehand. With ec the test does not throw; a missing path gives false and
        // fails at the open below.
        if (std::filesystem::is_directory(options->script, ec)) {
            transcript.Error("cannot read the script " + options->script + ": it is a folder");
            return kExitFailed;
        }
        file.open(options->script, std::ios::in | std::ios::binary);
        if (!file) {
            transcript.Error("cannot read the script " + options->script);
            return kExitFailed;
        }
        in = &file;
    }

    ProgramPathOverride programPath(options->programPath);
    MessageBoxLines messageBoxes(transcript);
    const int status = RunWithTable(*in, registrars, transcript);
    // A read error ends the input much as its end does; without this test a script cut short could
    // pass as done.
    if (status == kExitDone && in->bad()) {
        transcript.Error("cannot read the rest of the script");
        return kExitFailed;
    }
    return status;
}

}  // namespace driver
