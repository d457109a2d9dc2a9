/*
 * Turns the arguments into a CommandLineOptions without printing or exiting. The words go through
 * Qt's parser first; a parse error, help or version ends the run there, in that order of
 * precedence. Next the archives are collected and the option combinations checked, each refusal
 * returning with its message and exit code 1. The batch fields are filled in only after every
 * check has passed, so a refused line keeps BatchMode::None.
 */
#include "shell/command_line_options.h"

#include <QCommandLineParser>
#include <QStringList>

#include "framework/text_qt.h"
#include "framework/translation.h"
#include "platform/text_utf.h"
#include "shell/command_line_texts.h"

namespace shell {
namespace {

constexpr const char* kProgramName = "dunmere-unzip";

// A text of the help in the user's language.
QString Help(std::u16string_view english) {
    return framework::ToQString(framework::Tr(english));
}

// Host bytes of an argument: names that are not UTF-8 came in escaped and go back unchanged.
std::string HostBytes(const QString& argument) {
    return platform::Utf16ToHostBytes(argument.toStdU16String());
}

}  // namespace

CommandLineOptions ParseCommandLineOptions(const std::vector<std::u16string>& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(Help(texts::kDescription));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption list(QStringLiteral("list"), Help(texts::kListHelp));
    const QCommandLineOption extractTo(QStringLiteral("extract-to"), Help(texts::kExtractToHelp),
                                       QStringLiteral("folder"));
    const QCommandLineOption keepFolders(QStringLiteral("keep-folders"),
                                         Help(texts::kKeepFoldersHelp));
    const QCommandLineOption overwrite(QStringLiteral("overwrite"), Help(texts::kOverwriteHelp));
    const QCommandLineOption test(QStringLiteral("test"), Help(texts::kTestHelp));
    for (const QCommandLineOption* option : {&list, &extractTo, &keepFolders, &overwrite, &test}) {
        parser.addOption(*option);
    }
    parser.addPositionalArgument(QStringLiteral("archive"), Help(texts::kArchiveHelp),
                                 QStringLiteral("[archive]"));

    // The parser takes the first word as the program's name and skips it; without this one the
    // first real argument would be lost.
    QStringList words{QString::fromLatin1(kProgramName)};
    for (const std::u16string& argument : arguments) {
        words << framework::ToQString(argument);
    }
    CommandLineOptions options;
    const std::string tryHelp = texts::Said(texts::kTryHelp, u"dunmere-unzip") + "\n";
    // parse() reports a bad option through its result, where process() would print the error and
    // exit by itself.
    if (!parser.parse(words)) {
        options.run = false;
        options.exitCode = 1;
        options.errors =
            std::string(kProgramName) + ": " + parser.errorText().toStdString() + "\n" + tryHelp;
        return options;
    }
    // addHelpOption() also registers --help-all, which the returned option does not cover, so it
    // is asked for by name.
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
    // Set before the checks below, so that a refused combination still carries it.
    options.batchAsked = parser.isSet(list) || parser.isSet(extractTo) || parser.isSet(test) ||
                         parser.isSet(keepFolders) || parser.isSet(overwrite);
    // For example, --list with --test counts 2 and is refused; --overwrite alone counts 0 and is
    // caught by the check after it.
    const int modes = (parser.isSet(list) ? 1 : 0) + (parser.isSet(extractTo) ? 1 : 0) +
                      (parser.isSet(test) ? 1 : 0);
    const auto refuse = [&options, &tryHelp](std::u16string_view why) {
        options.run = false;
        options.exitCode = 1;
        options.errors = std::string(kProgramName) + ": " + texts::Said(why) + "\n" + tryHelp;
    };
    if (modes > 1) {
        refuse(texts::kOneModeAtATime);
        return options;
    }
    if ((parser.isSet(keepFolders) || parser.isSet(overwrite)) && !parser.isSet(extractTo)) {
        refuse(texts::kOptionsGoWithExtractTo);
        return options;
    }
    // A start with a window: any number of archives will do, even none.
    if (modes == 0) {
        return options;
    }
    // RunBatch takes the first archive unchecked, so an empty list must not get past here.
    if (options.archives.size() != 1) {
        refuse(options.archives.empty() ? texts::kNameTheArchive : texts::kNameOneArchive);
        return options;
    }
    // Exactly one mode is set by now, so what is neither of the first two is --test.
    options.batch = parser.isSet(list)        ? BatchMode::List
                    : parser.isSet(extractTo) ? BatchMode::ExtractTo
                                              : BatchMode::Test;
    options.extractTo = HostBytes(parser.value(extractTo));
    options.keepFolders = parser.isSet(keepFolders);
    options.overwrite = parser.isSet(overwrite);
    return options;
}

}  // namespace shell
