#include "programs/launcher/session.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include <iostream>

#include "process/child_error.h"

namespace {

// A program of the session as a child: its three standard streams on
// pipes, in the launcher's process group (the terminal's signals reach
// it), killed at once when the session ends it.
CChildProcess::COptions ProgramChild(const CProgramStart& start)
{
    CChildProcess::COptions options;
    options.argv.push_back(start.path);
    options.argv.insert(options.argv.end(), start.args.begin(), start.args.end());
    options.folder = start.cwd;
    options.errorsOnPipe = true;
    options.stopGraceMs = 0;
    return options;
}

}  // namespace

struct CSession::CPart {
    CPart(const CProgramStart& start, const std::string& prefix)
        : name(start.name),
          window(start.window || start.panel),
          panel(start.panel),
          terminalInput(start.terminalInput),
          out(prefix, start.prompts),
          err(prefix, {}),
          program(ProgramChild(start))
    {
    }
    std::string name;
    bool window;  // closed at once at the game's normal end
    bool panel;
    bool terminalInput;
    COutputRelay out;
    COutputRelay err;
    CChildProcess program;
};

namespace {

// The signals that end the launcher, and the end of a child, are written
// to a pipe that the loop polls.
int signalPipe[2] = {-1, -1};
volatile sig_atomic_t endingSignal = 0;

// A handler may do very little, so it notes the signal and wakes poll with a byte; Sweep does the
// rest. SIGCHLD needs no note, since Sweep asks each program. A full pipe loses the byte
// harmlessly, as those waiting wake poll too. errno is restored for the code that was interrupted.
void OnSignal(int signalNumber)
{
    int saved = errno;
    if (signalNumber != SIGCHLD)
        endingSignal = signalNumber;
    char byte = 0;
    (void)!write(signalPipe[1], &byte, 1);
    errno = saved;
}

// The monotonic clock does not jump when the system's time is set, so deadlines keep their length.
double Now()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

// How long the programs beside the windows may take to end by themselves
// after a player left, and how long any program may take to end once asked.
const double LAST_WORDS_SECONDS = 2.0;
const double END_SECONDS = 2.0;

}  // namespace

CSession::CSession(bool prefix, CSharedOutput& output, CSharedOutput& errors)
    : prefixLines(prefix), out(output), err(errors), over(false), status(0), inputOpen(true)
{
    if (signalPipe[0] < 0) {
        if (pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
            throw CLaunchError(std::string("cannot make a pipe: ") + strerror(errno));
        struct sigaction action;
        memset(&action, 0, sizeof action);
        action.sa_handler = OnSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGCHLD})
            sigaction(signalNumber, &action, nullptr);
        signal(SIGPIPE, SIG_IGN);  // a program's input that closed is only its business
    }
}

CSession::~CSession() = default;  // each part kills and reaps its program

void CSession::Start(const CProgramStart& start)
{
    try {
        parts.emplace_back(new CPart(start, prefixLines ? start.name + ": " : ""));
    } catch (const CChildError& failure) {
        throw LaunchErrorOf(failure, start.path);
    }
    // Written as the program takes them: one that never reads its input
    // holds nothing back.
    CChildProcess& program = parts.back()->program;
    program.QueueInput(start.answers);
    if (!start.terminalInput && !start.panel)
        program.CloseInputWhenWritten();
}

std::vector<pid_t> CSession::WindowProcesses() const
{
    std::vector<pid_t> pids;
    for (const auto& part : parts)
        if (part->window && !part->panel)
            pids.push_back(part->program.Pid());
    return pids;
}

pid_t CSession::PanelProcess() const
{
    for (const auto& part : parts)
        if (part->panel)
            return part->program.Pid();
    return 0;
}

void CSession::Relay(CPart& part, CChildProcess::Stream stream)
{
    const bool isOutput = stream == CChildProcess::Stream::kOutput;
    COutputRelay& relay = isOutput ? part.out : part.err;
    CSharedOutput& to = isOutput ? out : err;
    std::string bytes;
    if (!part.program.ReadSome(stream, bytes))
        to.Relay(relay, relay.Finish());
    else if (!bytes.empty())
        to.Relay(relay, relay.Feed(bytes));
}

void CSession::Sweep()
{
    std::vector<CPart*> endedNow;
    // The panel's end (its window closed) leaves the game as it is.
    for (auto& part : parts)
        if (!part->program.Ended() && part->program.HasEnded() && !part->panel)
            endedNow.push_back(part.get());
    if (over)
        return;
    if (endingSignal != 0) {
        over = true;
        status = 128 + endingSignal;
        return;
    }
    if (endedNow.empty())
        return;
    over = true;
    // A program that ended with 0 ends the game normally, even when the
    // others it was connected to saw it go in the same instant.
    for (CPart* part : endedNow)
        if (ExitStatusOf(part->program.End()) == 0) {
            status = 0;
            return;
        }
    CPart* failed = endedNow.front();
    const CChildProcess::CEnd end = failed->program.End();
    status = ExitStatusOf(end);
    if (end.how == CChildProcess::CEnd::How::kSignalled)
        err.Write("velmora: " + failed->name + " was ended by signal " + std::to_string(end.number)
                  + " (" + strsignal(end.number) + ").\n");
}

void CSession::Turn(int timeoutMs, const std::vector<CWatchedInput>& watched)
{
    // What is polled, in this order: the signal pipe, watched, the
    // programs' output and error, their input where some waits to be
    // written, the launcher's own input.
    std::vector<pollfd> fds;
    struct CSource {
        CPart* part;
        CChildProcess::Stream stream;
    };
    std::vector<CSource> sources;
    std::vector<CPart*> writing;
    fds.push_back({signalPipe[0], POLLIN, 0});
    for (const CWatchedInput& input : watched)
        fds.push_back({input.fd, input.events, 0});
    const size_t firstSource = fds.size();
    CPart* inputTarget = nullptr;
    for (auto& part : parts) {
        if (part->terminalInput && part->program.InputDescriptor() >= 0)
            inputTarget = part.get();
        for (CChildProcess::Stream stream :
             {CChildProcess::Stream::kOutput, CChildProcess::Stream::kErrors}) {
            const int fd = part->program.Descriptor(stream);
            if (fd >= 0) {
                fds.push_back({fd, POLLIN, 0});
                sources.push_back({part.get(), stream});
            }
        }
    }
    const size_t firstWriting = fds.size();
    for (auto& part : parts)
        if (part->program.InputWaiting()) {
            fds.push_back({part->program.InputDescriptor(), POLLOUT, 0});
            writing.push_back(part.get());
        }
    // The launcher's input is taken only as fast as its program takes it:
    // the rest waits in the terminal.
    const bool readInput = inputOpen && inputTarget && !inputTarget->program.InputWaiting();
    if (readInput)
        fds.push_back({0, POLLIN, 0});
    // What waits for another program's open line is due at a time of its own.
    for (const CSharedOutput* shared : {&out, &err}) {
        const int dueMs = shared->MsUntilDue();
        if (dueMs >= 0 && (timeoutMs < 0 || dueMs < timeoutMs))
            timeoutMs = dueMs;
    }
    int ready = poll(fds.data(), fds.size(), timeoutMs);
    // A program's end and an ending signal come through the signal pipe:
    // the programs are looked at only then.
    bool signalled = false;
    if (ready > 0) {
        if (fds[0].revents) {
            signalled = true;
            char drain[64];
            while (read(signalPipe[0], drain, sizeof drain) > 0) {
            }
        }
        for (size_t i = 0; i < sources.size(); ++i)
            if (fds[firstSource + i].revents)
                Relay(*sources[i].part, sources[i].stream);
        for (size_t i = 0; i < writing.size(); ++i)
            if (fds[firstWriting + i].revents)
                writing[i]->program.WriteWaitingInput();
        if (readInput && fds.back().revents) {
            char buffer[4096];
            ssize_t got = read(0, buffer, sizeof buffer);
            if (got > 0) {
                inputTarget->program.QueueInput(std::string(buffer, (size_t)got));
            } else if (got == 0 || errno != EINTR) {
                inputOpen = false;
                inputTarget->program.CloseInputWhenWritten();
            }
        }
        for (size_t i = 0; i < watched.size(); ++i)
            if (watched[i].fd >= 0 && fds[1 + i].revents)
                watched[i].ready();
    }
    out.PassDue();
    err.PassDue();
    if (signalled)
        Sweep();
}

void CSession::TurnUntil(const std::function<bool()>& done, double seconds)
{
    const double deadline = Now() + seconds;
    for (double left = seconds; !done() && left > 0; left = deadline - Now())
        Turn((int)(left * 1000) + 1);
}

bool CSession::RunUntil(const std::function<bool()>& done, double seconds)
{
    const double deadline = Now() + seconds;
    while (!over) {
        if (done())
            return true;
        if (Now() > deadline)
            return false;
        Turn(20);  // what done() looks at (a port) wakes nobody
    }
    return false;
}

bool CSession::AllEnded(bool helpersOnly) const
{
    for (const auto& part : parts)
        if (part.get() != keptPanel && !part->program.Ended() && !(helpersOnly && part->window))
            return false;
    return true;
}

bool CSession::AllOutputClosed() const
{
    for (const auto& part : parts)
        if (part.get() != keptPanel
            && (part->program.Descriptor(CChildProcess::Stream::kOutput) >= 0
                || part->program.Descriptor(CChildProcess::Stream::kErrors) >= 0))
            return false;
    return true;
}

void CSession::KeepPanelOnFailure(std::function<std::string()> report)
{
    failureReport = std::move(report);
}

void CSession::ReportInPanel()
{
    CChildProcess& panel = keptPanel->program;
    panel.QueueInput(failureReport());
    panel.CloseInputWhenWritten();
    shownInPanel = true;
    // Until the player closes it; a signal that ends the launcher ends it.
    bool signalled = false;
    while (!panel.Ended()) {
        if (endingSignal != 0 && !signalled) {
            panel.Signal(SIGTERM);
            signalled = true;
        }
        Turn(-1);
        if (!panel.Ended())
            panel.HasEnded();
    }
    CPart& part = *keptPanel;
    keptPanel = nullptr;
    TurnUntil([this] { return AllOutputClosed(); }, 1.0);
    if (part.program.Descriptor(CChildProcess::Stream::kOutput) >= 0)
        out.Relay(part.out, part.out.Finish());
    if (part.program.Descriptor(CChildProcess::Stream::kErrors) >= 0)
        err.Relay(part.err, part.err.Finish());
    out.PassAll();
    err.PassAll();
}

int CSession::Run(const std::function<int()>& idle, const CWatchedInput& watched)
{
    return Run(idle, [&watched] { return std::vector<CWatchedInput>{watched}; });
}

int CSession::Run(const std::function<int()>& idle,
                  const std::function<std::vector<CWatchedInput>()>& watched)
{
    while (!over) {
        const int timeoutMs = idle ? idle() : -1;
        Turn(timeoutMs, watched());
    }
    return Finish(status);
}

void CSession::Restart(const std::string& name, const CProgramStart& start)
{
    // Its program is ended and reaped here (its part's end), before the new
    // one starts: no end of it reaches the session.
    for (auto part = parts.begin(); part != parts.end(); ++part)
        if ((*part)->name == name) {
            parts.erase(part);
            break;
        }
    Start(start);
}

int CSession::Finish(int failureStatus)
{
    if (!over) {
        over = true;
        status = failureStatus;
    }
    const bool normalEnd = status == 0;
    // A failure without a terminal is reported in the panel, if it still
    // runs; an end by a signal is the user's.
    if (!normalEnd && failureReport && endingSignal == 0)
        for (auto& part : parts)
            if (part->panel && !part->program.Ended() && !part->program.HasEnded())
                keptPanel = part.get();
    for (auto& part : parts)
        if ((part->window || !normalEnd) && part.get() != keptPanel)
            part->program.Signal(SIGTERM);
    if (normalEnd) {
        // The referee or the engine peer ends by itself once the player has
        // gone, after its last words.
        TurnUntil([this] { return AllEnded(true); }, LAST_WORDS_SECONDS);
        for (auto& part : parts)
            part->program.Signal(SIGTERM);
    }
    TurnUntil([this] { return AllEnded(false); }, END_SECONDS);
    for (auto& part : parts)
        if (part.get() != keptPanel)
            part->program.Signal(SIGKILL);
    while (!AllEnded(false))
        Turn(-1);
    // What they wrote last; a program that left a child holding its
    // output does not hold the launcher long.
    TurnUntil([this] { return AllOutputClosed(); }, 1.0);
    for (auto& part : parts) {
        if (part.get() == keptPanel)
            continue;
        if (part->program.Descriptor(CChildProcess::Stream::kOutput) >= 0)
            out.Relay(part->out, part->out.Finish());
        if (part->program.Descriptor(CChildProcess::Stream::kErrors) >= 0)
            err.Relay(part->err, part->err.Finish());
    }
    out.PassAll();
    err.PassAll();
    if (keptPanel)
        ReportInPanel();
    return status;
}
