#include "chess/board.h"

#include <cstdio>
#include <cstdlib>

CFatalError::CFatalError(const std::string& text) : message(text) {}

std::string CFatalError::GetMessage() const { return message; }

void ExitOnFatal(const CFatalError& error)
{
    std::fputs(error.message.c_str(), stderr);
    std::exit(1);
}

void ExitOutOfMemory()
{
    ExitOnFatal(CFatalError("Not sufficient memory.\n"));
}
