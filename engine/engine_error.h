#ifndef ENGINE_ENGINE_ERROR_H
#define ENGINE_ENGINE_ERROR_H

#include <string>

#include "failure/failure.h"

// What went wrong with the engine.
enum class EngineFailure {
    kNotFound,  // no program to run, or it could not be started
    kEnded,     // it ended, or its pipes broke
    kTimedOut,  // it did not answer, or read, within its time
    kProtocol,  // it said something we cannot accept
};

// Raised when the engine cannot be found, started or understood, or stops
// answering. The text says what happened, in English, without a line end.
class CEngineError : public CFailure {
public:
    CEngineError(EngineFailure failureKind, const std::string& text)
        : CFailure(text), kind(failureKind)
    {
    }

    EngineFailure kind;
};

#endif
