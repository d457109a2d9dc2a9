/*
 * Turns the arguments into a CommandLineOptions without printing or exiting, which is why it calls
 * the parser's parse and not process, which would end the program itself. A parse error is handled
 * first, then help, then version; each returns early, so the archives are filled in only when the
 * run goes on.
 */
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
    parser.addPositionalArgument(QStringLiteral("archive"),
                                 QStringLiteral("The ZIP archive to open."),
                                 QStringLiteral("[archive]"));

    // The parser takes the first word as the program's name and skips it; without this one the
    // first archive would be lost.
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
    // addHelpOption also registers --help-all, which the returned option does not cover, so it is
    // asked for by name.
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        options.run = false;
        options.output = parser.helpText().toStdString();
        return options;
    }
    if (parser.isSet(version)) {
        options.run = false;
        // DUNMERE_VERSION must be a string literal, since it is joined to its neighbours at
        // compile time.
        options.output = std::string(kProgramName) + " " DUNMERE_VERSION "\n";
        return options;
    }
    for (const QString& archive : parser.positionalArguments()) {
        options.archives.push_back(HostBytes(archive));
    }
    return options;
}

}  // namespace shell
