#include "gui/app/desktop/command_line.h"

#include "gui/app/desktop/desktop_identity.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

#include <cstdio>

namespace bvlc {

namespace {

struct Options {
    QCommandLineOption help = QCommandLineOption({"h", "help"}, "Show this help and exit.");
    QCommandLineOption version = QCommandLineOption({"v", "version"}, "Show the version and exit.");
    QCommandLineOption state = QCommandLineOption(
        "state",
        "Show the list kept in the results store FILE and keep results there (instead of results.db in the "
        "data folder); bvlc-check --state reads and writes the same files.",
        "FILE");
    QCommandLineOption list = QCommandLineOption("list",
                                                 "Show the named list NAME (in the window already running, "
                                                 "if one is); the Open of bvlc-check's notices "
                                                 "opens the window so.",
                                                 "NAME");
    QCommandLineOption select = QCommandLineOption(
        "select", "With --list: select the row of LINK in that list (repeatable).", "LINK");
};

// The parser knows our options only; a single dash introduces a whole option name, so that Qt's
// own options (-platformpluginpath …) are never read as a row of one-letter options.
void defineOptions(QCommandLineParser& parser, const Options& options) {
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        "Checks whether web links are still alive. Opens with the links of the FILEs, read like text "
        "files dropped on the window.");
    parser.addOption(options.help);
    parser.addOption(options.version);
    parser.addOption(options.state);
    parser.addOption(options.list);
    parser.addOption(options.select);
    parser.addPositionalArgument(
        "FILE", "Text file with links: every http:// or https:// link anywhere in the text.", "[FILE]...");
}

void print(std::FILE* stream, const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

CommandLine readCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    const Options options;
    defineOptions(parser, options);
    const bool parsed = parser.parse(arguments);
    // Help and version win over a wrong option, as with most programs.
    if (parser.isSet(options.help))
        return {CommandLine::Request::Help, {}, {}, {}, {}};
    if (parser.isSet(options.version))
        return {CommandLine::Request::Version, {}, {}, {}, {}};
    if (!parsed)
        return {CommandLine::Request::Error, {}, parser.errorText(), {}, {}};
    const QStringList selected = parser.values(options.select);
    if (!selected.isEmpty() && !parser.isSet(options.list))
        return {CommandLine::Request::Error, {}, QStringLiteral("--select needs --list"), {}, {}};
    return {CommandLine::Request::Run,
            parser.positionalArguments(),
            {},
            parser.value(options.state),
            {parser.value(options.list), selected}};
}

std::optional<int> answerCommandLine(const CommandLine& commandLine) {
    switch (commandLine.request) {
    case CommandLine::Request::Run:
        return std::nullopt;
    case CommandLine::Request::Help: {
        QCommandLineParser parser;
        const Options options;
        defineOptions(parser, options);
        print(stdout, parser.helpText());
        return 0;
    }
    case CommandLine::Request::Version:
        print(stdout,
              QCoreApplication::applicationName() + ' ' + QCoreApplication::applicationVersion() + '\n');
        return 0;
    case CommandLine::Request::Error:
        print(stderr, QCoreApplication::applicationName() + ": " + commandLine.errorText +
                          "\nTry '--help' for more information.\n");
        return 2;
    }
    return std::nullopt;
}

std::optional<int> answerInformationRequest(int& argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const CommandLine commandLine = readCommandLine(arguments);
    if (commandLine.request != CommandLine::Request::Help &&
        commandLine.request != CommandLine::Request::Version)
        return std::nullopt;
    // A plain application object, without a display, so that the help names the program as called.
    const QCoreApplication application(argc, argv);
    setDesktopIdentity();
    return answerCommandLine(commandLine);
}

std::unique_ptr<QMimeData> filesAsDrop(const QStringList& files) {
    QList<QUrl> urls;
    for (const QString& file : files)
        urls.append(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
    auto drop = std::make_unique<QMimeData>();
    drop->setUrls(urls);
    return drop;
}

} // namespace bvlc
