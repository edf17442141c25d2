#include "engine/uci_engine.h"

#include <sstream>

#include "engine/engine_error.h"

namespace {

std::string FirstWord(const std::string& line)
{
    std::istringstream words(line);
    std::string word;
    words >> word;
    return word;
}

// "option name NAME type ..." gives NAME, words joined by one space.
std::string OptionName(const std::string& line)
{
    std::istringstream words(line);
    std::string word, optionName;
    words >> word >> word;
    if (word != "name")
        return "";
    while (words >> word && word != "type")
        optionName += (optionName.empty() ? "" : " ") + word;
    return optionName;
}

}  // namespace

CUciEngine::CUciEngine(const std::vector<std::string>& command, int skillLevel, int graceMs)
    : path(command.empty() ? std::string() : command[0]), grace(graceMs), child(command), name(path)
{
    Send("uci");
    const auto deadline = CChildProcess::Clock::now() + std::chrono::milliseconds(grace);
    const std::string timeoutText = "The engine " + path
                                    + " did not answer \"uci\" with \"uciok\" within "
                                    + std::to_string(grace) + " ms: is it a UCI chess engine?";
    for (;;) {
        const std::string line = NextLine(deadline, timeoutText);
        const std::string word = FirstWord(line);
        if (word == "uciok")
            break;
        if (word == "id" && line.compare(0, 8, "id name ") == 0)
            name = line.substr(8);
        if (word == "option" && OptionName(line) == "Skill Level")
            skillOption = true;
    }
    if (skillOption)
        Send("setoption name Skill Level value " + std::to_string(skillLevel));
    Send("ucinewgame");
    Send("isready");
    WaitFor("readyok", grace, "\"isready\"");
}

CUciEngine::~CUciEngine()
{
    if (running)
        child.Write("quit\n");
    child.Stop(1000);
}

std::string CUciEngine::BestMove(const std::string& fen, int movetimeMs)
{
    Send("position fen " + fen);
    Send("go movetime " + std::to_string(movetimeMs));
    const std::string line = WaitFor("bestmove", movetimeMs + grace,
                                     "\"go movetime " + std::to_string(movetimeMs) + "\"",
                                     " (its thinking time plus " + std::to_string(grace) + " ms)");
    std::istringstream words(line);
    std::string word, move;
    words >> word >> move;
    if (move.empty())
        throw CEngineError("The engine " + path + " answered \"bestmove\" without a move");
    if (move == "(none)" || move == "0000")
        return "";
    return move;
}

void CUciEngine::Send(const std::string& line)
{
    if (!child.Write(line + "\n"))
        Ended();
}

std::string CUciEngine::WaitFor(const std::string& word, int waitMs, const std::string& what,
                                const std::string& why)
{
    const auto deadline = CChildProcess::Clock::now() + std::chrono::milliseconds(waitMs);
    const std::string timeoutText = "The engine " + path + " did not answer " + what + " within "
                                    + std::to_string(waitMs) + " ms" + why;
    for (;;) {
        std::string line = NextLine(deadline, timeoutText);
        if (FirstWord(line) == word)
            return line;
    }
}

std::string CUciEngine::NextLine(CChildProcess::Clock::time_point deadline,
                                 const std::string& timeoutText)
{
    std::string line;
    CChildProcess::ReadResult result = child.ReadLine(line, deadline);
    if (result == CChildProcess::ReadResult::End)
        Ended();
    if (result == CChildProcess::ReadResult::Timeout)
        throw CEngineError(timeoutText);
    return line;
}

void CUciEngine::Ended()
{
    running = false;
    child.Stop(1000);
    throw CEngineError("The engine " + path + " ended (" + child.Ending() + ")");
}
