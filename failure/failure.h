#ifndef FAILURE_FAILURE_H
#define FAILURE_FAILURE_H

#include <string>

// What every failure reported to a user carries: one text saying what went
// wrong, in English, without a line end. The failures of each subsystem
// (the network's, the engine's, a record's...) derive from it, so that a
// program's main reports any of them the same way; thrown by value, caught
// by reference.
class CFailure {
public:
    explicit CFailure(const std::string& text) : message(text) {}

    std::string message;
};

#endif
