#ifndef ENGINE_UCI_ENGINE_H
#define ENGINE_UCI_ENGINE_H

#include <cstdint>
#include <string>
#include <vector>

#include "process/child_process.h"

// A chess engine that speaks UCI on its standard streams, run as a child
// process. Every wait for an answer, and every write to it, has a deadline,
// so an engine that stops answering or reading, floods us or ends is
// reported as a CEngineError instead of hanging us.
class CUciEngine {
public:
    // How long the engine may take to answer, beyond its thinking time.
    static constexpr int ANSWER_GRACE_MS = 5000;
    // How long it is given to end after "quit" before it is killed.
    static constexpr int STOP_GRACE_MS = CChildProcess::STOP_GRACE_MS;

    // What BestMove found.
    enum class Answer {
        kMove,    // the engine chose a move
        kNoMove,  // it says it has none ("bestmove (none)" or "0000")
        kHungUp,  // the watched descriptor hung up first; the engine was told to stop
    };

    // Starts command[0] (a path, not searched) with command as its
    // arguments and runs the handshake: "uci" until "uciok", the
    // "Skill Level" option (its name matched without regard to case) set
    // to skillLevel, clamped to the range the engine declares, when the
    // engine offers it, "ucinewgame", and "isready" until "readyok". Throws
    // CEngineError.
    CUciEngine(const std::vector<std::string>& command, int skillLevel,
               int graceMs = ANSWER_GRACE_MS, int stopGraceMs = STOP_GRACE_MS);
    // Asks the engine to quit (without waiting to be able to), then stops
    // it within the stop grace and reaps it.
    ~CUciEngine();
    CUciEngine(const CUciEngine&) = delete;
    CUciEngine& operator=(const CUciEngine&) = delete;

    // Sends the position and "go movetime" and waits for "bestmove"; a
    // Move is left in move as written (e.g. "e7e8n"). While it waits,
    // watched (when not -1) is watched for a hang-up, see
    // CChildProcess::ReadLine: then "stop" is sent and HungUp returned.
    // Throws CEngineError when no answer comes within movetimeMs plus the
    // grace period, or the engine ends.
    Answer BestMove(const std::string& fen, int movetimeMs, std::string& move, int watched = -1);
    // The same on a clock: goLine is the "go wtime ... btime ..." command
    // (game/engine_go.h), and the engine may think for as long as its side
    // has left, timeLeftMs, before the grace period starts.
    Answer BestMoveOnClock(const std::string& fen, const std::string& goLine, int64_t timeLeftMs,
                           std::string& move, int watched = -1);

    // The engine's "id name", or its path when it gave none, fit for a
    // terminal (see Printable).
    const std::string& Name() const { return name; }
    bool OffersSkillLevel() const { return skillOption; }
    // Lines for the user about the engine's settings, e.g. that the skill
    // level was clamped to the engine's range.
    const std::vector<std::string>& Notices() const { return notices; }
    pid_t Pid() const { return child.Pid(); }

private:
    void Send(const std::string& line);
    // Sends the position and goLine, and waits for "bestmove" thinkMs plus
    // the grace period.
    Answer Think(const std::string& fen, const std::string& goLine, int thinkMs, std::string& move,
                 int watched);
    // Reads lines until one whose first word is word and returns it; what
    // and why name the question in the error raised when none comes.
    std::string WaitFor(const std::string& word, int waitMs, const std::string& what,
                        const std::string& why = "");
    // The next line the engine writes before deadline; raises CEngineError
    // with timeoutText when none comes, and through Ended when it ends.
    CChildProcess::ReadResult NextLine(std::string& line, CChildProcess::Clock::time_point deadline,
                                       const std::string& timeoutText, int watched = -1);
    void SetSkillLevel(int skillLevel);
    [[noreturn]] void Ended();

    std::string path;
    int grace;
    int stopGrace;
    CChildProcess child;
    std::string name;
    bool skillOption = false;
    std::string skillName;            // as the engine spells it
    long skillMin = 0, skillMax = 0;  // its declared range, when it has one
    bool skillRange = false;
    std::vector<std::string> notices;
    bool running = true;
};

#endif
