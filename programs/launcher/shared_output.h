#ifndef PROGRAMS_LAUNCHER_SHARED_OUTPUT_H
#define PROGRAMS_LAUNCHER_SHARED_OUTPUT_H

#include <chrono>
#include <cstddef>
#include <deque>
#include <string>

#include "output/text_output.h"
#include "programs/launcher/output_relay.h"

// One output of the launcher (its standard output or its standard error)
// that several writers share: the relays of its programs' streams, and the
// launcher's own lines (Write). Every line on it is one writer's. While a
// writer's line is open (passed on without its end yet: a prompt, or a
// line its program writes in pieces), what the others write waits, until
// that line ends or for a hold (HOLD_MS) at most; then the open line is ended where
// it is (its rest comes on a line of its own, after its prefix again) and
// what waited is passed on. Each writer's text keeps its order; the
// writers' turns follow the order their text came in.
class CSharedOutput : public CTextOutput {
public:
    using Clock = std::chrono::steady_clock;

    // How long the others wait for an open line to end: a line written in
    // pieces ends in far less; a prompt that waits for the user does not.
    static constexpr int HOLD_MS = 500;
    // What may wait for an open line: past it, the line is ended at once.
    static constexpr size_t MAX_HELD = 64 * 1024;

    explicit CSharedOutput(CTextOutput& output, int holdMs = HOLD_MS);
    // PassAll: what waits is not lost at the end.
    ~CSharedOutput() override;
    CSharedOutput(const CSharedOutput&) = delete;
    CSharedOutput& operator=(const CSharedOutput&) = delete;

    // The launcher's own text.
    using CTextOutput::Write;
    void Write(const char* text, size_t size) override;
    // What relay made of its program's bytes (COutputRelay::Feed or
    // Finish), at now.
    void Relay(COutputRelay& relay, const std::string& text, Clock::time_point now = Clock::now());

    // Milliseconds until what waits is due to be passed on; -1 when
    // nothing waits.
    int MsUntilDue(Clock::time_point now = Clock::now()) const;
    // Passes on what waited for an open line for the hold or more by now.
    void PassDue(Clock::time_point now = Clock::now());
    // Ends the open line, if any, and passes on everything that waits.
    void PassAll();

private:
    // A writer: a program's relay, or nullptr for the launcher's own text.
    struct CWaiting {
        COutputRelay* writer;
        std::string text;
    };

    void Take(COutputRelay* writer, const std::string& text, Clock::time_point now);
    // Writes text out as writer's, noting whether it leaves a line open.
    void Pass(COutputRelay* writer, const std::string& text, Clock::time_point now);
    // Passes on what waits, as long as no other writer's line is open.
    void PassWaiting(Clock::time_point now);
    void EndOpenLine();

    CTextOutput& output;
    const std::chrono::milliseconds hold;
    bool lineOpen = false;
    COutputRelay* owner = nullptr;  // whose line is open
    // What others wrote while the line was open, in the order it came:
    // empty while no line is open.
    std::deque<CWaiting> waiting;
    size_t waitingBytes = 0;
    Clock::time_point due;  // when what waits is passed on
};

#endif
