#include "chess/fatal_error.h"

#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

thread_local bool raiseMemoryFailures = false;

}  // namespace

CFatalError::CFatalError(const std::string& text) : message(text) {}

std::string CFatalError::GetMessage() const { return message; }

void ThrowOutOfMemory() { throw CFatalError(NOT_SUFFICIENT_MEMORY); }

void RaiseMemoryFailuresOnThisThread() { raiseMemoryFailures = true; }

void ExitOnFatal(const CFatalError& error)
{
    if (raiseMemoryFailures)
        throw std::bad_alloc();
    std::fputs(error.message.c_str(), stderr);
    std::exit(1);
}

// Writes the fixed text without building a string: when memory has run out,
// making the exception's text could fail too.
void ExitOutOfMemory()
{
    if (raiseMemoryFailures)
        throw std::bad_alloc();
    std::fputs(NOT_SUFFICIENT_MEMORY, stderr);
    std::exit(1);
}
