#pragma once

// The texts the view and the shell write in their code rather than take from the resources, in
// English. Each is shown through framework::Tr, and kShownTexts lists them all, so that the
// catalogues of translations are made from (and checked against) this list. "%1" and "%2" stand
// for what is put in when the text is shown.

#include <array>
#include <string>
#include <string_view>

namespace view::texts {

inline constexpr std::u16string_view kFilesList = u"Files";
// The command bar's button for the items a narrow window has no room for.
inline constexpr std::u16string_view kMoreCommands = u"More commands";
inline constexpr std::u16string_view kProgressView = u"View";
inline constexpr std::u16string_view kProgressExtract = u"Extract";
inline constexpr std::u16string_view kProgressExtractAll = u"Extract all";
inline constexpr std::u16string_view kProgressOpen = u"Open";
inline constexpr std::u16string_view kProgressTest = u"Test";
// The title of the progress window of a long copy in the View window's text.
inline constexpr std::u16string_view kProgressCopy = u"Copy";
inline constexpr std::u16string_view kBytesOfBytes = u"%1 of %2 bytes";
inline constexpr std::u16string_view kFilesOfFiles = u"%1 of %2 files";
inline constexpr std::u16string_view kZipFiles = u"Zip Files (*.zip)";
inline constexpr std::u16string_view kZipBasedFiles =
    u"ZIP-based Files (*.jar;*.apk;*.epub;*.cbz;*.odt;*.docx;...)";
inline constexpr std::u16string_view kAllFiles = u"All Files (*)";
inline constexpr std::u16string_view kPasswordPrompt = u"%1 is encrypted. Enter its password:";
inline constexpr std::u16string_view kWrongPasswordPrompt =
    u"Wrong password for %1. Enter it again:";
inline constexpr std::array kShownTexts = {
    kFilesList,    kMoreCommands,    kProgressView,       kProgressOpen,   kProgressTest,
    kProgressCopy, kProgressExtract, kProgressExtractAll, kBytesOfBytes,   kFilesOfFiles,
    kZipFiles,     kZipBasedFiles,   kAllFiles,           kPasswordPrompt, kWrongPasswordPrompt,
};

// `text` with "%1" replaced by `first` and "%2" by `second`.
inline std::u16string Fill(std::u16string_view text, std::u16string_view first,
                           std::u16string_view second = {}) {
    std::u16string filled;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'%' && i + 1 < text.size() &&
            (text[i + 1] == u'1' || text[i + 1] == u'2')) {
            filled += text[i + 1] == u'1' ? first : second;
            ++i;
        } else {
            filled += text[i];
        }
    }
    return filled;
}

}  // namespace view::texts
