#pragma once

// The texts of the command line, in English: the help of its options, the refusals of options
// that do not go together, and what the runs without a window say on standard error and on the
// terminal. Each is written through framework::Tr, so that they read in the user's language as
// the window's texts do, and kCommandLineTexts lists them all for the catalogues. "%1" and "%2"
// stand for what is put in (view::texts::Fill).

#include <array>
#include <string>
#include <string_view>

namespace shell::texts {

inline constexpr std::u16string_view kDescription =
    u"Lists the files of a ZIP archive whose names and texts may be Chinese (GBK or Big5)\n"
    u"without a declared encoding, and views or extracts them.";
inline constexpr std::u16string_view kListHelp =
    u"Print the archive's files, one a line: name as the window lists it (UTF-8), size in bytes "
    u"and date, separated by tabs. No window is opened.";
inline constexpr std::u16string_view kExtractToHelp =
    u"Extract every file of the archive into <folder> (made when missing),\n"
    u"with the window's names, code page and checks. No window is opened.";
inline constexpr std::u16string_view kKeepFoldersHelp =
    u"With --extract-to: keep each file's folders inside <folder>.";
inline constexpr std::u16string_view kOverwriteHelp =
    u"With --extract-to: replace files that already exist (else the run stops before writing "
    u"anything).";
inline constexpr std::u16string_view kTestHelp =
    u"Read every file of the archive and check its size and CRC-32. No window is opened.";
inline constexpr std::u16string_view kArchiveHelp = u"The ZIP archive to open.";

inline constexpr std::u16string_view kTryHelp = u"Try '%1 --help' for more information.";
inline constexpr std::u16string_view kOneModeAtATime =
    u"--list, --extract-to and --test go one at a time.";
inline constexpr std::u16string_view kOptionsGoWithExtractTo =
    u"--keep-folders and --overwrite go with --extract-to.";
inline constexpr std::u16string_view kNameTheArchive = u"name the archive.";
inline constexpr std::u16string_view kNameOneArchive = u"name one archive only.";

inline constexpr std::u16string_view kNotAFile = u"%1: not a file";
inline constexpr std::u16string_view kNotAnArchive = u"%1: not a ZIP archive that can be read";
inline constexpr std::u16string_view kCannotMakeFolder = u"cannot make the folder %1: %2";
inline constexpr std::u16string_view kNotAFolder = u"it is not a folder";
inline constexpr std::u16string_view kAlreadyExists =
    u"%1 already exists in %2; extraction stopped there (--overwrite replaces it)";

// The terminal's questions for the password of an encrypted entry.
inline constexpr std::u16string_view kPasswordQuestion = u"%1 is encrypted. Password: ";
inline constexpr std::u16string_view kWrongPasswordQuestion =
    u"Wrong password for %1. Enter it again: ";

inline constexpr std::array kCommandLineTexts = {
    kDescription,
    kListHelp,
    kExtractToHelp,
    kKeepFoldersHelp,
    kOverwriteHelp,
    kTestHelp,
    kArchiveHelp,
    kTryHelp,
    kOneModeAtATime,
    kOptionsGoWithExtractTo,
    kNameTheArchive,
    kNameOneArchive,
    kNotAFile,
    kNotAnArchive,
    kCannotMakeFolder,
    kNotAFolder,
    kAlreadyExists,
    kPasswordQuestion,
    kWrongPasswordQuestion,
};

// `english` in the user's language with "%1" and "%2" put in, in UTF-8 for a terminal.
std::string Said(std::u16string_view english, std::u16string_view first = {},
                 std::u16string_view second = {});

}  // namespace shell::texts
