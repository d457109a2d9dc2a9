/*
 * Asks for the password on the controlling terminal, so redirected standard streams don't get in
 * the way. The question goes out first, then one line is read with echo off and converted from
 * UTF-8 for PasswordForms. Having no terminal, or an empty line, counts as no answer.
 */
#include "shell/terminal_password_provider.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "encoding/code_page_converter.h"
#include "platform/settings.h"
#include "platform/text_utf.h"
#include "platform/unique_fd.h"
#include "platform/wipe_secret.h"
#include "shell/command_line_texts.h"
#include "shell/password_forms.h"

namespace shell {
namespace {

// A write may take only part of the text: if 4 of 10 bytes go, the next round sends the other 6.
// An error ends it silently.
void WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written <= 0) {
            return;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

// Echo off for as long as it lives, put back as it was.
class EchoOff {
  public:
    explicit EchoOff(int fd) : m_fd(fd) {
        if (::tcgetattr(fd, &m_saved) == 0) {
            termios quiet = m_saved;
            quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
            // TCSAFLUSH also drops unread input typed before the question. The destructor restores
            // only what was both read and changed here.
            m_restore = ::tcsetattr(fd, TCSAFLUSH, &quiet) == 0;
        }
    }
    ~EchoOff() {
        if (m_restore) {
            ::tcsetattr(m_fd, TCSAFLUSH, &m_saved);
        }
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

  private:
    int m_fd;
    termios m_saved{};
    bool m_restore = false;
};

}  // namespace

std::optional<std::vector<std::string>> TerminalPasswordProvider::AskPassword(
    const archive::ShownName& entry, bool afterWrong) {
    const platform::UniqueFd tty(::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (!tty.Valid()) {
        return std::nullopt;
    }
    const auto codePage = static_cast<std::int32_t>(platform::AnsiCodePage());
    const std::u16string name = encoding::NameBytesToWide(entry.bytes, entry.codePage);
    WriteAll(
        tty.Get(),
        texts::Said(afterWrong ? texts::kWrongPasswordQuestion : texts::kPasswordQuestion, name));
    std::string line;
    {
        // The inner block ends the silence as soon as the line is read.
        const EchoOff quiet(tty.Get());
        char c = 0;
        // End of input or a read error ends the line too, keeping the bytes read so far.
        while (::read(tty.Get(), &c, 1) == 1 && c != '\n') {
            line += c;
        }
    }
    // The user's Enter was not echoed, so the line break is written here.
    WriteAll(tty.Get(), "\n");
    if (line.empty()) {
        return std::nullopt;
    }
    std::u16string typed = platform::Utf8ToUtf16(line);
    platform::WipeSecret(line);
    return PasswordForms(typed, codePage);
}

}  // namespace shell
