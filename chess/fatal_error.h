#ifndef CHESS_FATAL_ERROR_H
#define CHESS_FATAL_ERROR_H

#include <new>
#include <string>

// The one text of every memory failure, written as it is to standard error.
inline constexpr char NOT_SUFFICIENT_MEMORY[] = "Not sufficient memory.\n";

// The exception for fatal conditions (memory exhaustion).
class CFatalError {
public:
    explicit CFatalError(const std::string& text);
    std::string GetMessage() const;

    std::string message;
};

// Writes the fatal message unchanged to standard error and ends the
// process with status 1.
[[noreturn]] void ExitOnFatal(const CFatalError& error);
// Called where an allocation fails outside a CFatalError handler.
[[noreturn]] void ExitOutOfMemory();
// Marks the calling thread as one that must not end the process itself: on
// it, ExitOnFatal and ExitOutOfMemory raise std::bad_alloc instead, and the
// thread hands the failure to the thread that ends the program.
void RaiseMemoryFailuresOnThisThread();

// Runs step; a CFatalError or a std::bad_alloc out of it (making the
// CFatalError can fail too) ends the process as ExitOnFatal and
// ExitOutOfMemory do.
template <class Step>
void RunOrExitOnFatal(Step step)
{
    try {
        step();
    } catch (const CFatalError& error) {
        ExitOnFatal(error);
    } catch (const std::bad_alloc&) {
        ExitOutOfMemory();
    }
}

#endif
