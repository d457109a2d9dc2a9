#pragma once

// Reads a driver script: one action a line; blank lines and lines starting with '#' are skipped.
// The action's name runs to the first space; everything after that one space is its argument
// text, which the action splits further (see script_arguments.h).

#include <istream>
#include <optional>
#include <string>

namespace driver {

struct ScriptLine {
    int number = 0;  // 1-based line number in the script, for error lines
    std::string name;
    // The text after the first space (it may be empty); none when the line has no space.
    std::optional<std::string> argument;
};

// Splits one script line that is neither blank nor a comment. A trailing carriage return (a
// script saved with CRLF line ends) is not part of the line.
ScriptLine ParseScriptLine(std::string text, int number);

// True for the lines a script skips: empty, only spaces and tabs, or starting with '#'.
bool IsSkippedLine(std::string_view text);

class ScriptReader {
  public:
    explicit ScriptReader(std::istream& in) : m_in(in) {}

    // The next action line, or none at the end of the script.
    std::optional<ScriptLine> Next();

  private:
    std::istream& m_in;
    int m_lineNumber = 0;
};

}  // namespace driver
