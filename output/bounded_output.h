#ifndef OUTPUT_BOUNDED_OUTPUT_H
#define OUTPUT_BOUNDED_OUTPUT_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "output/text_output.h"

// Text for a descriptor (a program's standard output or error) that its
// writer never waits for: Write hands the text to a thread of its own,
// which does the blocking writes, so a terminal stopped with Ctrl-S or a
// pipe nobody reads holds back that thread alone. The descriptor keeps
// its blocking mode: it may be shared with other processes (the shell, a
// parent, its other children) that expect it so.
//
// Bounded: at most capacity bytes wait to be written. A line that does not
// fit is dropped whole, and counted; once everything waiting has been
// written, one line tells how many were dropped (NotShownLine). A line
// whose start was written already when its rest did not fit is ended
// there, and counted too. Text without a line end (a prompt) is written
// at once, as far as it fits.
class CBoundedOutput : public CTextOutput {
public:
    static constexpr size_t CAPACITY = 1024 * 1024;
    // How long the destructor waits for the text still waiting to be
    // written: a program whose output nobody reads still ends promptly.
    static constexpr int CLOSING_MS = 1000;

    // fd stays open and stays the caller's.
    explicit CBoundedOutput(int fd, size_t capacity = CAPACITY);
    // Close(CLOSING_MS).
    ~CBoundedOutput() override;
    CBoundedOutput(const CBoundedOutput&) = delete;
    CBoundedOutput& operator=(const CBoundedOutput&) = delete;

    // Never waits for the descriptor.
    using CTextOutput::Write;
    void Write(const char* text, size_t size) override;
    // Waits up to timeoutMs for everything written so far (and the line of
    // what was dropped) to be written, then stops: what is written after
    // is dropped. True when it all was written (or the descriptor failed,
    // which drops everything), false when the wait ran out: the writing
    // thread is then left to the end of the process, blocked in its write.
    bool Close(int timeoutMs);

    // The line that tells that count lines were dropped.
    static std::string NotShownLine(uint64_t count);

private:
    struct CState;
    static void WriteOut(std::shared_ptr<CState> state);

    std::shared_ptr<CState> state;  // shared with the writing thread
    std::thread writer;
};

#endif
