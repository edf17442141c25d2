#ifndef PROGRAMS_LAUNCHER_SESSION_H
#define PROGRAMS_LAUNCHER_SESSION_H

#include <poll.h>
#include <sys/types.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "process/child_process.h"
#include "programs/launcher/child_program.h"
#include "programs/launcher/output_relay.h"
#include "programs/launcher/shared_output.h"

// One program of a session and what it is to the session, filled field by
// field.
struct CProgramStart {
    std::string name;     // "white", "black", "computer", "referee", "watch", "panel"
    bool window = false;  // shows a window (a player's or a spectator's)
    // The game panel: a window beside the others (closed with them), whose
    // end is not the game's; its input stays open for a failure's report.
    bool panel = false;
    std::string path;
    std::vector<std::string> args;
    std::string cwd = ".";
    std::string answers;               // written to its input at once
    std::vector<std::string> prompts;  // the prompts those answers answer, not shown
    bool terminalInput = false;        // the launcher's own input goes on to it
};

// A descriptor the session's loop watches beside its programs' (the
// display's connection): ready is called whenever it can be read.
struct CWatchedInput {
    int fd = -1;
    std::function<void()> ready;
    short events = POLLIN;  // what it is watched for
};

// The programs of one game, run together: their output goes on to the
// launcher's output and error (each line after its program's name when
// several share them, and each line one program's), which the session
// never waits for: it keeps taking what its programs write, whoever reads
// its own. The first program to end,
// the panel apart, ends the session. An end with status
// 0 (a player left) is the game's normal end: the other windows are closed
// at once, the programs beside them (referee, engine peer) get a moment to
// say their last words. Any other end is a failure: everything is ended
// and the launcher fails with that program's status.
class CSession {
public:
    // prefixLines: several programs share the terminal. out and err: the
    // launcher's standard output and error.
    CSession(bool prefixLines, CSharedOutput& out, CSharedOutput& err);
    ~CSession();
    CSession(const CSession&) = delete;
    CSession& operator=(const CSession&) = delete;

    // Starts one program; throws CLaunchError when it cannot be started.
    void Start(const CProgramStart& start);
    // Relays and watches until done() holds (true) or the session is over
    // or seconds have passed (false).
    bool RunUntil(const std::function<bool()>& done, double seconds);
    // Runs until the session is over, then ends every program; returns the
    // launcher's status. Sleeps until a program writes or ends, the input
    // has something, watched can be read or a signal comes; idle, if
    // given, is called at every turn and returns how many milliseconds at
    // most to sleep before the next (-1: no limit).
    int Run(const std::function<int()>& idle = {}, const CWatchedInput& watched = {});
    // The same with several descriptors watched, each asked for again at
    // every turn (watched() gives them).
    int Run(const std::function<int()>& idle,
            const std::function<std::vector<CWatchedInput>()>& watched);
    // Ends the program started as name, which is then no part of the
    // session (its end is not the game's), and starts start in its place.
    void Restart(const std::string& name, const CProgramStart& start);
    // Ends every program now; returns the launcher's status, failure if the
    // session was not over yet.
    int Finish(int failureStatus);
    bool Over() const { return over; }
    // Without a terminal to read it on: when the session fails while the
    // panel runs, Finish keeps the panel, ends the others, writes report()
    // (lines, what the terminal showed last) to the panel's input and waits
    // until the panel is closed.
    void KeepPanelOnFailure(std::function<std::string()> report);
    // The failure was reported in the panel.
    bool FailureShownInPanel() const { return shownInPanel; }
    // Over, a player having left: the game's normal end.
    bool EndedNormally() const { return over && status == 0; }
    // The windows' processes, in the order they were started, the panel's
    // apart.
    std::vector<pid_t> WindowProcesses() const;
    // The panel's process, or 0 when none was started.
    pid_t PanelProcess() const;

private:
    struct CPart;
    // One turn of the loop: waits up to timeoutMs (-1: for ever) for
    // output, input, an end, a signal or watched, and handles what came.
    void Turn(int timeoutMs, const std::vector<CWatchedInput>& watched = {});
    // Turns until done() holds or seconds have passed.
    void TurnUntil(const std::function<bool()>& done, double seconds);
    // Passes on what one of a program's streams has (its end too).
    void Relay(CPart& part, CChildProcess::Stream stream);
    void Sweep();
    // Whether every program has ended (with helpersOnly, every one beside
    // the windows); the panel kept for a failure's report apart.
    bool AllEnded(bool helpersOnly) const;
    bool AllOutputClosed() const;
    // Shows the failure's report in the kept panel until it is closed.
    void ReportInPanel();

    bool prefixLines;
    CSharedOutput& out;
    CSharedOutput& err;
    std::vector<std::unique_ptr<CPart>> parts;
    bool over;
    int status;
    bool inputOpen;  // the launcher's input is still relayed
    std::function<std::string()> failureReport;
    CPart* keptPanel = nullptr;  // kept running by Finish for the report
    bool shownInPanel = false;
};

#endif
