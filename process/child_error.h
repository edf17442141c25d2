#ifndef PROCESS_CHILD_ERROR_H
#define PROCESS_CHILD_ERROR_H

#include <stdexcept>
#include <string>

// A step with a child process that the system refused: which one, and the
// system's error number. Its users say it in their own words.
class CChildError : public std::runtime_error {
public:
    enum class Step {
        kPipe,  // making a pipe to it
        kFork,  // making the process
        kExec,  // running the program in it (its folder, then the program itself)
        kWait,  // waiting for its output
        kRead,  // reading its output
    };

    CChildError(Step failedStep, int errorNumber);

    Step step;
    int error;  // an errno value
};

#endif
