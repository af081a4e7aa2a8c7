#pragma once

#include "gui/app/desktop/notice_subject.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QMimeData;

// The window program's command line: BvLinkChecker [OPTION]... [FILE]...
namespace bvlc {

struct CommandLine {
    enum class Request { Run, Help, Version, Error };
    Request request = Request::Run;
    QStringList files;   // whose links are taken in, as if dropped on the window
    QString errorText;   // why the command line was refused
    QString stateFile;   // --state: the results store to show and keep results in
    NoticeSubject shown; // --list and --select: the named list to show, the rows to select in it
};

// Reads the arguments (the program's name first). Options that Qt's application object takes
// itself (-style, -platform …) must have been removed, except where only help and version matter.
CommandLine readCommandLine(const QStringList& arguments);

// Answers --help and --version, and refuses a wrong command line: prints to standard output
// (errors to standard error) and returns the exit status. Nothing for a run. Needs the
// application object.
std::optional<int> answerCommandLine(const CommandLine& commandLine);

// Answers --help and --version before the application object exists, so that they need neither a
// display nor any other part of the program; nothing when the command line asks for neither.
std::optional<int> answerInformationRequest(int& argc, char** argv);

// The files as a drop of local files (relative names resolved against the working folder).
std::unique_ptr<QMimeData> filesAsDrop(const QStringList& files);

} // namespace bvlc
