#pragma once

// The driver's transcript: one line per event on standard output, fields separated by tabs.
// Inside a field, tab, newline, carriage return and backslash are written \t, \n, \r and \\, so
// every line of the transcript is one event and its fields can be split on tabs again. A byte of
// a name that no character takes (U+DC80 + byte, or U+DC5C) is written \xHH, as TranscriptText
// hands it over (script_arguments.h).

#include <initializer_list>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace driver {

// The field as the transcript writes it.
std::string EscapeField(std::string_view text);

class Transcript {
  public:
    explicit Transcript(std::ostream& out) : m_out(out) {}
    Transcript(const Transcript&) = delete;
    Transcript& operator=(const Transcript&) = delete;

    // Writes one line of UTF-8 fields and flushes it, so that what was printed before a crash
    // is still in the transcript.
    void Line(std::initializer_list<std::string_view> fields);
    void Line(std::span<const std::string> fields);

    // The "error TEXT" line of a request the driver itself cannot carry out.
    void Error(std::string_view text) { Line({"error", text}); }

  private:
    template <typename Range>
    void WriteFields(const Range& fields);

    std::ostream& m_out;
};

}  // namespace driver
