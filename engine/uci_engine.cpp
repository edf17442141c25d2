/*
 * Speaks the UCI protocol with a chess engine run as a child process. The constructor starts it,
 * reads its options up to "uciok", sets the skill level where one is offered and waits for
 * "readyok"; after that each search sends a position and a go line and reads on to "bestmove".
 * Everything sent passes through Send, but for the parting "quit" and "stop", and everything read
 * through NextLine, which turn a timeout or an ended engine into a CEngineError. The running flag,
 * cleared once the engine has ended or stopped reading, tells the destructor whether "quit" is
 * still worth writing.
 */
#include "engine/uci_engine.h"

#include <strings.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "engine/engine_error.h"
#include "input/printable.h"
#include "process/child_error.h"

namespace {

using Clock = CChildProcess::Clock;

// Leading blanks are skipped, and a blank line gives an empty word, which matches no keyword.
std::string FirstWord(const std::string& line)
{
    std::istringstream words(line);
    std::string word;
    words >> word;
    return word;
}

// What an "option name NAME type TYPE ..." line declares: NAME, words
// joined by one space, and the numbers after "min" and "max" when given.
struct COptionLine {
    std::string name;
    bool hasMin = false, hasMax = false;
    long min = 0, max = 0;
};

// True when the whole word is a number that fits a long: "12x" stops at the x and fails. value is
// written even on failure, so it counts only with a true result.
bool ReadLong(const std::string& word, long& value)
{
    // strtol reports overflow through errno and never clears it, so an old error would be taken
    // for one here.
    errno = 0;
    char* end = nullptr;
    value = std::strtol(word.c_str(), &end, 10);
    return !word.empty() && *end == '\0' && errno == 0;
}

// From "option name Skill Level type spin default 20 min 0 max 20" come the name "Skill Level",
// min 0 and max 20. A line without "name" as its second word gives an empty name, which matches no
// option sought.
COptionLine ReadOption(const std::string& line)
{
    COptionLine option;
    std::istringstream words(line);
    std::string word;
    words >> word >> word;
    if (word != "name")
        return option;
    while (words >> word && word != "type")
        option.name += (option.name.empty() ? "" : " ") + word;
    // Words other than min and max, such as "default" and its value, are passed over one at a
    // time.
    while (words >> word) {
        std::string value;
        if ((word == "min" || word == "max") && words >> value) {
            // A bound that is not a number counts as not given.
            bool& has = word == "min" ? option.hasMin : option.hasMax;
            has = ReadLong(value, word == "min" ? option.min : option.max);
        }
    }
    return option;
}

// Option names are matched without regard to case.
bool SameName(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

// The engine as a child: its standard error is ours, and it runs in a
// process group of its own, so that stopping it ends what it started too.
CChildProcess::COptions EngineChild(const std::vector<std::string>& command, int stopGraceMs)
{
    if (command.empty() || command[0].empty())
        throw CEngineError(EngineFailure::kNotFound, "No engine program given");
    CChildProcess::COptions options;
    options.argv = command;
    options.ownProcessGroup = true;
    options.stopGraceMs = stopGraceMs;
    return options;
}

std::string SystemError(const std::string& what, int error)
{
    return what + ": " + std::strerror(error);
}

// What the system refused, said of the engine at path.
CEngineError EngineErrorOf(const CChildError& failure, const std::string& path)
{
    switch (failure.step) {
    case CChildError::Step::kPipe:
        return {EngineFailure::kNotFound,
                SystemError("Unable to make a pipe for the engine", failure.error)};
    case CChildError::Step::kFork:
    case CChildError::Step::kExec:
        return {EngineFailure::kNotFound,
                SystemError("Unable to start the engine " + path, failure.error)};
    case CChildError::Step::kWait:
        return {EngineFailure::kEnded, SystemError("Unable to wait for the engine", failure.error)};
    // Leaves the switch for the return below, so that every path returns an error.
    case CChildError::Step::kRead:
        break;
    }
    return {EngineFailure::kEnded, SystemError("Unable to read from the engine", failure.error)};
}

}  // namespace

CUciEngine::CUciEngine(const std::vector<std::string>& command, int skillLevel, int graceMs,
                       int stopGraceMs)
try : path(command.empty() ? std::string() : command[0]), grace(graceMs), stopGrace(stopGraceMs),
    child(EngineChild(command, stopGraceMs)), name(Printable(path)) {
    Send("uci");
    // One deadline covers the whole answer, so an engine that keeps printing lines cannot extend
    // it.
    const auto deadline = Clock::now() + std::chrono::milliseconds(grace);
    const std::string timeoutText = "The engine " + path
                                    + " did not answer \"uci\" with \"uciok\" within "
                                    + std::to_string(grace) + " ms: is it a UCI chess engine?";
    for (std::string line;;) {
        NextLine(line, deadline, timeoutText);
        const std::string word = FirstWord(line);
        if (word == "uciok")
            break;
        // "id name " is 8 characters long, so substr(8) is the name alone. Until such a line
        // comes, name is the path.
        if (word == "id" && line.compare(0, 8, "id name ") == 0)
            name = Printable(line.substr(8));
        if (word != "option")
            continue;
        const COptionLine option = ReadOption(line);
        if (!SameName(option.name, "Skill Level"))
            continue;
        skillOption = true;
        // The engine's own spelling is kept, since the match ignores case and this text is sent
        // back to it.
        skillName = option.name;
        // Both bounds must be there and in order: std::clamp is undefined when the low one exceeds
        // the high one.
        skillRange = option.hasMin && option.hasMax && option.min <= option.max;
        skillMin = option.min;
        skillMax = option.max;
    }
    if (skillOption)
        SetSkillLevel(skillLevel);
    Send("ucinewgame");
    // "readyok" comes once the engine has dealt with the commands before it, so a slow setup is
    // waited for here and not charged to the first search.
    Send("isready");
    WaitFor("readyok", grace, "\"isready\"");
} catch (const CChildError& failure) {
    // Only the start throws it here (NextLine says the rest): the members
    // are gone, the command is not.
    throw EngineErrorOf(failure, command[0]);
}

// Does not run when the constructor throws; the child member's own destructor stops the engine
// then.
CUciEngine::~CUciEngine()
{
    // Without waiting: an engine that no longer reads is stopped all the same.
    if (running)
        child.Write("quit\n", Clock::now());
    child.Stop(stopGrace);
}

// With a range of 0 to 10, a level of 20 is sent as 10 and a notice says so. Without a usable
// range the level is sent as given.
void CUciEngine::SetSkillLevel(int skillLevel)
{
    long level = skillLevel;
    if (skillRange && (level < skillMin || level > skillMax)) {
        level = std::clamp(level, skillMin, skillMax);
        notices.push_back("The engine's " + Printable(skillName) + " goes from "
                          + std::to_string(skillMin) + " to " + std::to_string(skillMax) + ": "
                          + std::to_string(skillLevel) + " is set as " + std::to_string(level)
                          + ".");
    }
    Send("setoption name " + skillName + " value " + std::to_string(level));
}

CUciEngine::Answer CUciEngine::BestMove(const std::string& fen, int movetimeMs, std::string& move,
                                        int watched)
{
    return Think(fen, "go movetime " + std::to_string(movetimeMs), movetimeMs, move, watched);
}

CUciEngine::Answer CUciEngine::BestMoveOnClock(const std::string& fen, const std::string& goLine,
                                               int64_t timeLeftMs, std::string& move, int watched)
{
    // Negative time counts as 0, and a day (86400000 ms) is the most, which brings the 64-bit
    // value within an int.
    const int most = (int)std::clamp<int64_t>(timeLeftMs, 0, 24 * 3600 * 1000);
    return Think(fen, goLine, most, move, watched);
}

// Sends the position and goLine, then waits up to thinkMs plus grace for the move: 1000 ms of
// thinking with a grace of 500 gives 1500 ms. The count starts after both lines are written, each
// of which had a grace of its own.
CUciEngine::Answer CUciEngine::Think(const std::string& fen, const std::string& goLine, int thinkMs,
                                     std::string& move, int watched)
{
    Send("position fen " + fen);
    Send(goLine);
    const int waitMs = thinkMs + grace;
    const auto deadline = Clock::now() + std::chrono::milliseconds(waitMs);
    const std::string timeoutText =
        "The engine " + path + " did not answer \"" + goLine + "\" within " + std::to_string(waitMs)
        + " ms (its thinking time plus " + std::to_string(grace) + " ms)";
    std::string line;
    // Lines before "bestmove", such as the engine's "info" reports, are dropped.
    do {
        if (NextLine(line, deadline, timeoutText, watched) == CChildProcess::ReadResult::kHungUp) {
            // Without waiting: the engine is about to be stopped anyway.
            child.Write("stop\n", Clock::now());
            // The "bestmove" of this search is still unread, and another Think on the same engine
            // would take it for its own answer.
            return Answer::kHungUp;
        }
    } while (FirstWord(line) != "bestmove");
    std::istringstream words(line);
    std::string word;
    // For a bare "bestmove" the second extraction fails at the end of the text and leaves move
    // untouched, so an old move would pass for the answer.
    move.clear();
    words >> word >> move;
    if (move.empty())
        throw CEngineError(EngineFailure::kProtocol,
                           "The engine " + path + " answered \"bestmove\" without a move");
    // Two ways for an engine to say that it has no move to play; the text stays in move.
    if (move == "(none)" || move == "0000")
        return Answer::kNoMove;
    return Answer::kMove;
}

// Returns only when the whole line has been written; otherwise it throws, through Ended when the
// engine no longer reads.
void CUciEngine::Send(const std::string& line)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(grace);
    const CChildProcess::WriteResult result = child.Write(line + "\n", deadline);
    if (result == CChildProcess::WriteResult::kEnd)
        Ended();
    if (result == CChildProcess::WriteResult::kTimeout) {
        // It may have read part of the line: nothing more can be said to it.
        running = false;
        throw CEngineError(EngineFailure::kTimedOut, "The engine " + path
                                                         + " did not read its input within "
                                                         + std::to_string(grace) + " ms");
    }
}

// Returns the first line that starts with word and drops those before it, all under one deadline.
std::string CUciEngine::WaitFor(const std::string& word, int waitMs, const std::string& what,
                                const std::string& why)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(waitMs);
    const std::string timeoutText = "The engine " + path + " did not answer " + what + " within "
                                    + std::to_string(waitMs) + " ms" + why;
    std::string line;
    do
        NextLine(line, deadline, timeoutText);
    while (FirstWord(line) != word);
    return line;
}

// Returns kLine or kHungUp, the latter when the caller gave a descriptor to watch; the other
// results leave as a CEngineError.
CChildProcess::ReadResult CUciEngine::NextLine(std::string& line, Clock::time_point deadline,
                                               const std::string& timeoutText, int watched)
{
    CChildProcess::ReadResult result;
    try {
        result = child.ReadLine(line, deadline, watched);
    } catch (const CChildError& failure) {
        throw EngineErrorOf(failure, path);
    }
    if (result == CChildProcess::ReadResult::kTooLong)
        throw CEngineError(EngineFailure::kProtocol, "The engine wrote a line longer than "
                                                         + std::to_string(CChildProcess::MAX_LINE)
                                                         + " bytes");
    if (result == CChildProcess::ReadResult::kEnd)
        Ended();
    if (result == CChildProcess::ReadResult::kTimeout)
        throw CEngineError(EngineFailure::kTimedOut, timeoutText);
    return result;
}

// Always throws, so its callers need no return after it. The engine is stopped first because
// Ending would say "running" for one that has closed its pipes but not yet ended.
void CUciEngine::Ended()
{
    running = false;
    child.Stop(stopGrace);
    // Still running after its grace: it had only closed its output (or
    // its input), and the kill that ended it was ours.
    if (child.KilledByStop())
        throw CEngineError(EngineFailure::kEnded, "The engine " + path + " closed its output");
    throw CEngineError(EngineFailure::kEnded,
                       "The engine " + path + " ended (" + child.Ending() + ")");
}
