#ifndef COMMAND_LINE_PROGRAM_MAIN_H
#define COMMAND_LINE_PROGRAM_MAIN_H

#include <iostream>
#include <new>
#include <string>

#include "chess/fatal_error.h"
#include "failure/failure.h"

// What a program without a window answers its command line with.
struct CProgramTexts {
    std::string usage;    // after the error of a command line it cannot read
    std::string help;     // for --help
    std::string version;  // the line for --version
};

// The whole of such a program's main. Reads the command line with parse
// into options (which say help and version); a line it cannot read is
// answered by its error and the usage on standard error, status 2; --help
// and --version by their texts on standard output, status 0. Otherwise
// returns run(options); a CFailure out of it is written to standard error,
// status 1 (whatever run made, an engine or a stream, is gone by then), a
// CFatalError or a std::bad_alloc ends the process as ExitOnFatal and
// ExitOutOfMemory do.
template <class Options, class Run>
int ProgramMain(int argc, const char* const* argv, const CProgramTexts& texts,
                bool (*parse)(int, const char* const*, Options&, std::string&), Run run)
{
    Options options;
    std::string error;
    if (!parse(argc, argv, options, error)) {
        std::cerr << error << "\n" << texts.usage;
        return 2;
    }
    if (options.help) {
        std::cout << texts.help;
        return 0;
    }
    if (options.version) {
        std::cout << texts.version << std::endl;
        return 0;
    }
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
