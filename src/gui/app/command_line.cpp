#include "gui/app/command_line.h"

#include "gui/app/desktop_identity.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

#include <cstdio>

namespace bvlc {

namespace {

struct TOptions {
    QCommandLineOption help = QCommandLineOption({"h", "help"}, "Show this help and exit.");
    QCommandLineOption version = QCommandLineOption({"v", "version"}, "Show the version and exit.");
    QCommandLineOption state = QCommandLineOption(
        "state",
        "Show the list kept in the results store FILE and keep results there (instead of results.db in the "
        "data folder); bvlc-check --state reads and writes the same files.",
        "FILE");
};

// The parser knows our options only; a single dash introduces a whole option name, so that Qt's
// own options (-platformpluginpath …) are never read as a row of one-letter options.
void DefineOptions(QCommandLineParser& parser, const TOptions& options) {
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        "Checks whether web links are still alive. Opens with the links of the FILEs, read like text "
        "files dropped on the window.");
    parser.addOption(options.help);
    parser.addOption(options.version);
    parser.addOption(options.state);
    parser.addPositionalArgument("FILE", "Text file with links, one per line.", "[FILE]...");
}

void Print(std::FILE* stream, const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

TCommandLine ReadCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    const TOptions options;
    DefineOptions(parser, options);
    const bool parsed = parser.parse(arguments);
    // Help and version win over a wrong option, as with most programs.
    if (parser.isSet(options.help))
        return {TCommandLine::Request::Help, {}, {}, {}};
    if (parser.isSet(options.version))
        return {TCommandLine::Request::Version, {}, {}, {}};
    if (!parsed)
        return {TCommandLine::Request::Error, {}, parser.errorText(), {}};
    return {TCommandLine::Request::Run, parser.positionalArguments(), {}, parser.value(options.state)};
}

std::optional<int> AnswerCommandLine(const TCommandLine& commandLine) {
    switch (commandLine.request) {
    case TCommandLine::Request::Run:
        return std::nullopt;
    case TCommandLine::Request::Help: {
        QCommandLineParser parser;
        const TOptions options;
        DefineOptions(parser, options);
        Print(stdout, parser.helpText());
        return 0;
    }
    case TCommandLine::Request::Version:
        Print(stdout,
              QCoreApplication::applicationName() + ' ' + QCoreApplication::applicationVersion() + '\n');
        return 0;
    case TCommandLine::Request::Error:
        Print(stderr, QCoreApplication::applicationName() + ": " + commandLine.errorText +
                          "\nTry '--help' for more information.\n");
        return 2;
    }
    return std::nullopt;
}

std::optional<int> AnswerInformationRequest(int& argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const TCommandLine commandLine = ReadCommandLine(arguments);
    if (commandLine.request != TCommandLine::Request::Help &&
        commandLine.request != TCommandLine::Request::Version)
        return std::nullopt;
    // A plain application object, without a display, so that the help names the program as called.
    const QCoreApplication application(argc, argv);
    SetDesktopIdentity();
    return AnswerCommandLine(commandLine);
}

std::unique_ptr<QMimeData> FilesAsDrop(const QStringList& files) {
    QList<QUrl> urls;
    for (const QString& file : files)
        urls.append(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
    auto drop = std::make_unique<QMimeData>();
    drop->setUrls(urls);
    return drop;
}

} // namespace bvlc
