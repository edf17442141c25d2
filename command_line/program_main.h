#ifndef COMMAND_LINE_PROGRAM_MAIN_H
#define COMMAND_LINE_PROGRAM_MAIN_H

#include <iostream>
#include <new>
#include <string>

#include "chess/fatal_error.h"
#include "command_line/command_line.h"
#include "command_line/version.h"
#include "failure/failure.h"
#include "input/command_name.h"

// A program's answer to --help (its usage, then what it does), naming the
// command as it was started.
using HelpText = std::string (*)(const std::string& command);

// Reads the command line as ReadCommandLine does and answers what is not a
// run: --help with help's text and --version with VersionLine on standard
// output, status 0; a wrong line with its one line of error on standard
// error, status 2. Returns true, with status, when it answered; false, with
// options read, when the program is to run.
template <class Options>
bool AnswerCommandLine(int argc, const char* const* argv, const char* ownName, HelpText help,
                       void (*describe)(CCommandLine&, Options&), Options& options, int& status)
{
    std::string error;
    const ECommandRequest request = ReadCommandLine(argc, argv, ownName, describe, options, error);
    const std::string command = CommandName(argc > 0 ? argv[0] : nullptr, ownName);
    switch (request) {
    case ECommandRequest::kRun:
        return false;
    case ECommandRequest::kHelp:
        std::cout << help(command) << std::flush;
        status = 0;
        return true;
    case ECommandRequest::kVersion:
        std::cout << VersionLine(command) << std::endl;
        status = 0;
        return true;
    case ECommandRequest::kMisuse:
        break;
    }
    std::cerr << error << std::endl;
    status = 2;
    return true;
}

// The whole of the main of a program without a window: its command line
// answered as AnswerCommandLine does, or else run(options) returned; a
// CFailure out of run is written to standard error, status 1 (whatever
// run made, an engine or a stream, is gone by then), a CFatalError or a
// std::bad_alloc ends the process as ExitOnFatal and ExitOutOfMemory do.
template <class Options, class Run>
int ProgramMain(int argc, const char* const* argv, const char* ownName, HelpText help,
                void (*describe)(CCommandLine&, Options&), Run run)
{
    Options options{};
    int status = 0;
    if (AnswerCommandLine(argc, argv, ownName, help, describe, options, status))
        return status;
    try {
        return run(options);
    } catch (const CFailure& failure) {
        std::cerr << failure.message << std::endl;
        return 1;
    } catch (const CFatalError& failure) {
        ExitOnFatal(failure);
    } catch (const std::bad_alloc&) {
        ExitOutOfMemory();
    }
}

#endif
