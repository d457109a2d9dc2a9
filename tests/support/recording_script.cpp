/*
 * Creates a shell script that logs its own starts, and reads that log back while the script runs
 * in other processes. The constructor writes the script; once a test has had it started and has
 * called Release, WaitForRecord polls Record until enough end lines are there. The two sides share
 * only files: the script appends to the record and watches for the release file. Nothing here
 * deletes the release file, so a start made after Release ends at once.
 */
#include "tests/support/recording_script.h"

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>
#include <vector>

namespace test_support {
namespace {

std::size_t CountLines(const std::string& text, const std::string& line) {
    std::size_t count = 0;
    std::size_t pos = 0;
    const std::string needle = line + "\n";
    while ((pos = text.find(needle, pos)) != std::string::npos) {
        // Only a match at the start of a line counts. The needle ends in a newline, so
        // "arg=released" is not taken for an end line, nor is a last line still being written.
        if (pos == 0 || text[pos - 1] == '\n') {
            ++count;
        }
        pos += needle.size();
    }
    return count;
}

}  // namespace

RecordingScript::RecordingScript(const std::filesystem::path& folder, const std::string& name)
    : m_path(folder / name),
      m_record(folder / (name + ".record")),
      m_release(folder / (name + ".release")) {
    std::ofstream script(m_path);
    // Only shell built-ins and absolute tools, so the script runs whatever $PATH the starter
    // gives it.
    script << "#!/bin/sh\n"
           << "record='" << m_record.string() << "'\n"
           << "{\n"
           << "  echo start\n"
           << "  echo \"argc=$#\"\n"
           << "  for a in \"$@\"; do printf 'arg=%s\\n' \"$a\"; done\n"
           << "  printf 'cwd=%s\\n' \"$(pwd -P)\"\n"
           << "} >> \"$record\"\n"
           << "i=0\n"
           << "while [ ! -e '" << m_release.string() << "' ]; do\n"
           << "  i=$((i + 1))\n"
           << "  if [ $i -gt 300 ]; then echo 'gave up' >> \"$record\"; exit 0; fi\n"
           << "  /bin/sleep 0.1\n"
           << "done\n"
           << "echo released >> \"$record\"\n";
    // Closing flushes the buffered text, so a write that fails only then still shows in the check
    // below.
    script.close();
    if (!script) {
        throw std::runtime_error("cannot write " + m_path.string());
    }
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all);
}

void RecordingScript::Release() const {
    std::ofstream(m_release) << "go\n";
}

std::string RecordingScript::Record() const {
    std::ifstream in(m_record, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string RecordingScript::WaitForRecord(int starts) const {
    // Polls for an event, not for a duration: the deadline only keeps a broken run finite.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (true) {
        const std::string text = Record();
        const std::size_t ended = CountLines(text, "released") + CountLines(text, "gave up");
        // Both kinds of ending count, so a start that gave up does not hold the caller until the
        // deadline.
        if (static_cast<int>(ended) >= starts || std::chrono::steady_clock::now() > deadline) {
            return text;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::string ExpectedRecord(const std::vector<std::string>& args,
                           const std::filesystem::path& directory) {
    std::string text = "start\nargc=" + std::to_string(args.size()) + "\n";
    for (const std::string& arg : args) {
        text += "arg=" + arg + "\n";
    }
    // The script prints `pwd -P`, which resolves symbolic links, so the expected path is resolved
    // too. The directory must exist, or canonical throws.
    text += "cwd=" + std::filesystem::canonical(directory).string() + "\nreleased\n";
    return text;
}

}  // namespace test_support
