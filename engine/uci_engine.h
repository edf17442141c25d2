#ifndef ENGINE_UCI_ENGINE_H
#define ENGINE_UCI_ENGINE_H

#include <string>
#include <vector>

#include "engine/child_process.h"

// A chess engine that speaks UCI on its standard streams, run as a child
// process. Every wait for an answer has a deadline, so an engine that stops
// answering or ends is reported as a CEngineError instead of hanging us.
class CUciEngine {
public:
    // How long the engine may take to answer, beyond its thinking time.
    static constexpr int ANSWER_GRACE_MS = 5000;

    // Starts command[0] (a path, not searched) with command as its
    // arguments and runs the handshake: "uci" until "uciok", the
    // "Skill Level" option set to skillLevel when the engine offers it,
    // "ucinewgame", and "isready" until "readyok". Throws CEngineError.
    CUciEngine(const std::vector<std::string>& command, int skillLevel,
               int graceMs = ANSWER_GRACE_MS);
    // Asks the engine to quit, then stops and reaps it.
    ~CUciEngine();
    CUciEngine(const CUciEngine&) = delete;
    CUciEngine& operator=(const CUciEngine&) = delete;

    // Sends the position and "go movetime"; returns the move of the
    // engine's "bestmove" answer as written (e.g. "e7e8n"), or an empty
    // text when the engine has no move. Throws CEngineError when no answer
    // comes within movetimeMs plus the grace period, or the engine ends.
    std::string BestMove(const std::string& fen, int movetimeMs);

    // The engine's "id name", or its path when it gave none.
    const std::string& Name() const { return name; }
    bool OffersSkillLevel() const { return skillOption; }
    pid_t Pid() const { return child.Pid(); }

private:
    void Send(const std::string& line);
    // Reads lines until one whose first word is word and returns it; what
    // and why name the question in the error raised when none comes.
    std::string WaitFor(const std::string& word, int waitMs, const std::string& what,
                        const std::string& why = "");
    // The next line the engine writes before deadline; raises CEngineError
    // with timeoutText when none comes, and through Ended when it ends.
    std::string NextLine(CChildProcess::Clock::time_point deadline, const std::string& timeoutText);
    [[noreturn]] void Ended();

    std::string path;
    int grace;
    CChildProcess child;
    std::string name;
    bool skillOption = false;
    bool running = true;
};

#endif
