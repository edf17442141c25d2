/*
 * Merges the text of several writers into one output without mixing their lines. Text goes
 * straight out while no line is open or when it continues its writer's own line; other text queues
 * until that line ends, its hold time runs out or too much is held. Passing queued text may open a
 * line again, and then the rest waits for that one. A null writer stands for text given to Write.
 */
#include "programs/launcher/shared_output.h"

#include <algorithm>

CSharedOutput::CSharedOutput(CTextOutput& to, int holdMs) : output(to), hold(holdMs) {}

CSharedOutput::~CSharedOutput() { PassAll(); }

void CSharedOutput::Write(const char* text, size_t size)
{
    Take(nullptr, std::string(text, size), Clock::now());
}

void CSharedOutput::Relay(COutputRelay& relay, const std::string& text, Clock::time_point now)
{
    Take(&relay, text, now);
}

void CSharedOutput::Take(COutputRelay* writer, const std::string& text, Clock::time_point now)
{
    if (text.empty())
        return;
    if (!lineOpen || owner == writer) {
        Pass(writer, text, now);
        return;
    }
    // The time runs from the first text to wait; later ones do not put it off.
    if (waiting.empty())
        due = now + hold;
    waiting.push_back({writer, text});
    waitingBytes += text.size();
    if (waitingBytes > MAX_HELD) {
        EndOpenLine();
        PassWaiting(now);
    }
}

void CSharedOutput::Pass(COutputRelay* writer, const std::string& text, Clock::time_point now)
{
    if (lineOpen) {
        // The writer's own open line: up to its end, then what waited for
        // it, then the rest in its turn.
        const size_t end = text.find('\n');
        if (end == std::string::npos) {
            output.Write(text);
            return;
        }
        output.Write(text.data(), end + 1);
        lineOpen = false;
        PassWaiting(now);
        // With "ab" open and another writer's "x\n" waiting, "c\nd" goes out as "c\n", then "x\n",
        // then "d", which opens a new line. Had the waiting text left a line open, "d" would queue
        // behind it.
        Take(writer, text.substr(end + 1), now);
        return;
    }
    output.Write(text);
    lineOpen = text.back() != '\n';
    owner = writer;
    // What still waits now waits for this line.
    if (lineOpen && !waiting.empty())
        due = now + hold;
}

void CSharedOutput::PassWaiting(Clock::time_point now)
{
    while (!waiting.empty()) {
        // While a line is open, only its writer's text may follow it.
        auto next = waiting.begin();
        if (lineOpen)
            next = std::find_if(waiting.begin(), waiting.end(),
                                [this](const CWaiting& w) { return w.writer == owner; });
        if (next == waiting.end())
            return;
        CWaiting taken = std::move(*next);
        // Removed before it is passed, because Pass can come back into PassWaiting and change the
        // queue.
        waiting.erase(next);
        waitingBytes -= taken.text.size();
        Pass(taken.writer, taken.text, now);
    }
}

void CSharedOutput::EndOpenLine()
{
    if (!lineOpen)
        return;
    output.Write("\n", 1);
    if (owner)
        owner->LineEndedForOthers();
    lineOpen = false;
}

int CSharedOutput::MsUntilDue(Clock::time_point now) const
{
    if (waiting.empty())
        return -1;
    // Rounded up: 0.4 ms left gives 1, not 0, so a poll does not wake before the time and spin.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(due - now).count();
    return left > 0 ? (int)left : 0;
}

void CSharedOutput::PassDue(Clock::time_point now)
{
    if (waiting.empty() || now < due)
        return;
    EndOpenLine();
    PassWaiting(now);
}

void CSharedOutput::PassAll()
{
    const Clock::time_point now = Clock::now();
    // PassWaiting stops at a line left open by another writer, so each round ends that line and
    // passes at least one more text.
    while (!waiting.empty()) {
        EndOpenLine();
        PassWaiting(now);
    }
}
