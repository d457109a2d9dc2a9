#include "shell/command_line_options.h"

#include <QCommandLineParser>
#include <QStringList>

#include "framework/text_qt.h"
#include "platform/text_utf.h"

namespace shell {
namespace {

constexpr const char* kProgramName = "dunmere-unzip";

// Host bytes of an argument: names that are not UTF-8 came in escaped and go back unchanged.
std::string HostBytes(const QString& argument) {
    return platform::Utf16ToHostBytes(argument.toStdU16String());
}

}  // namespace

CommandLineOptions ParseCommandLineOptions(const std::vector<std::u16string>& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Lists the files of a ZIP archive whose names and texts may be Chinese (GBK or Big5)\n"
        "without a declared encoding, and views or extracts them."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption list(
        QStringLiteral("list"),
        QStringLiteral(
            "Print the archive's files, one a line: name as the window lists it (UTF-8), "
            "size in bytes and date, separated by tabs. No window is opened."));
    const QCommandLineOption extractTo(
        QStringLiteral("extract-to"),
        QStringLiteral("Extract every file of the archive into <folder> (made when missing),\n"
                       "with the window's names, code page and checks. No window is opened."),
        QStringLiteral("folder"));
    const QCommandLineOption keepFolders(
        QStringLiteral("keep-folders"),
        QStringLiteral("With --extract-to: keep each file's folders inside <folder>."));
    const QCommandLineOption overwrite(
        QStringLiteral("overwrite"),
        QStringLiteral("With --extract-to: replace files that already exist (else the run stops "
                       "before writing anything)."));
    const QCommandLineOption test(
        QStringLiteral("test"),
        QStringLiteral("Read every file of the archive and check its size and CRC-32. No window "
                       "is opened."));
    for (const QCommandLineOption* option : {&list, &extractTo, &keepFolders, &overwrite, &test}) {
        parser.addOption(*option);
    }
    parser.addPositionalArgument(QStringLiteral("archive"),
                                 QStringLiteral("The ZIP archive to open."),
                                 QStringLiteral("[archive]"));

    QStringList words{QString::fromLatin1(kProgramName)};
    for (const std::u16string& argument : arguments) {
        words << framework::ToQString(argument);
    }
    CommandLineOptions options;
    if (!parser.parse(words)) {
        options.run = false;
        options.exitCode = 1;
        options.errors = std::string(kProgramName) + ": " + parser.errorText().toStdString() +
                         "\nTry '" + kProgramName + " --help' for more information.\n";
        return options;
    }
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        options.run = false;
        options.output = parser.helpText().toStdString();
        return options;
    }
    if (parser.isSet(version)) {
        options.run = false;
        options.output = std::string(kProgramName) + " " DUNMERE_VERSION "\n";
        return options;
    }
    for (const QString& archive : parser.positionalArguments()) {
        options.archives.push_back(HostBytes(archive));
    }
    options.batchAsked = parser.isSet(list) || parser.isSet(extractTo) || parser.isSet(test) ||
                         parser.isSet(keepFolders) || parser.isSet(overwrite);
    const int modes = (parser.isSet(list) ? 1 : 0) + (parser.isSet(extractTo) ? 1 : 0) +
                      (parser.isSet(test) ? 1 : 0);
    const auto refuse = [&options](const std::string& why) {
        options.run = false;
        options.exitCode = 1;
        options.errors = std::string(kProgramName) + ": " + why + "\nTry '" + kProgramName +
                         " --help' for more information.\n";
    };
    if (modes > 1) {
        refuse("--list, --extract-to and --test go one at a time.");
        return options;
    }
    if ((parser.isSet(keepFolders) || parser.isSet(overwrite)) && !parser.isSet(extractTo)) {
        refuse("--keep-folders and --overwrite go with --extract-to.");
        return options;
    }
    if (modes == 0) {
        return options;
    }
    if (options.archives.size() != 1) {
        refuse(options.archives.empty() ? "name the archive." : "name one archive only.");
        return options;
    }
    options.batch = parser.isSet(list)        ? BatchMode::List
                    : parser.isSet(extractTo) ? BatchMode::ExtractTo
                                              : BatchMode::Test;
    options.extractTo = HostBytes(parser.value(extractTo));
    options.keepFolders = parser.isSet(keepFolders);
    options.overwrite = parser.isSet(overwrite);
    return options;
}

}  // namespace shell
