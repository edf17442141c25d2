#ifndef ENGINE_ENGINE_ERROR_H
#define ENGINE_ENGINE_ERROR_H

#include <string>

// Raised when the engine cannot be found, started or understood, or stops
// answering. The text says what happened, in English, without a line end.
class CEngineError {
public:
    explicit CEngineError(const std::string& text) : message(text) {}

    std::string message;
};

#endif
