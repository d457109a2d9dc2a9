#pragma once

// What the program writes to one of its standard streams while the object lives: the stream's
// descriptor points into a temporary file and is put back afterwards.

#include <unistd.h>

#include <cstdio>
#include <string>

namespace test_shell {

class CapturedOutput {
  public:
    // `stream` is stdout or stderr.
    explicit CapturedOutput(std::FILE* stream)
        : m_stream(stream), m_fd(::fileno(stream)), m_file(std::tmpfile()) {
        std::fflush(m_stream);
        m_saved = ::dup(m_fd);
        if (m_file != nullptr) {
            ::dup2(::fileno(m_file), m_fd);
        }
    }
    ~CapturedOutput() {
        Restore();
        if (m_file != nullptr) {
            std::fclose(m_file);
        }
    }
    CapturedOutput(const CapturedOutput&) = delete;
    CapturedOutput& operator=(const CapturedOutput&) = delete;

    // Everything written so far; the stream is put back first.
    std::string Text() {
        Restore();
        std::string text;
        if (m_file == nullptr) {
            return text;
        }
        std::rewind(m_file);
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, m_file)) > 0;) {
            text.append(buffer, n);
        }
        return text;
    }

  private:
    void Restore() {
        if (m_saved >= 0) {
            std::fflush(m_stream);
            ::dup2(m_saved, m_fd);
            ::close(m_saved);
            m_saved = -1;
        }
    }

    std::FILE* m_stream;
    int m_fd;
    std::FILE* m_file;
    int m_saved = -1;
};

}  // namespace test_shell
