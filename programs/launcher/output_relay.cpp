#include "programs/launcher/output_relay.h"

COutputRelay::COutputRelay(const std::string& linePrefix,
                           const std::vector<std::string>& answeredPrompts)
    : prefix(linePrefix),
      prompts(answeredPrompts),
      atLineStart(true),
      lineOpen(false),
      lineEnded(false)
{
}

bool COutputRelay::CouldBePrompt() const
{
    for (const std::string& prompt : prompts)
        if (prompt.compare(0, held.size(), held) == 0)
            return true;
    return false;
}

void COutputRelay::Emit(char c, std::string& out)
{
    if (c == '\n') {
        // An empty line is left out when lines carry a prefix.
        if (lineOpen || (prefix.empty() && !lineEnded))
            out += '\n';
        lineOpen = lineEnded = false;
        atLineStart = true;
        return;
    }
    lineEnded = false;
    if (!lineOpen) {
        out += prefix;
        lineOpen = true;
    }
    atLineStart = false;
    out += c;
}

std::string COutputRelay::Feed(const std::string& bytes)
{
    std::string out;
    for (char c : bytes) {
        if (!atLineStart) {
            Emit(c, out);
            continue;
        }
        held += c;
        bool prompt = false;
        for (const std::string& answered : prompts)
            prompt = prompt || held == answered;
        if (prompt) {
            // The prompt goes; what follows it starts the line afresh (the
            // next prompt, or what the program says next).
            held.clear();
            continue;
        }
        if (CouldBePrompt())
            continue;
        // Not a prompt after all: only the last byte differs from one, so
        // a line end can only be that last byte.
        for (char h : held)
            Emit(h, out);
        held.clear();
    }
    return out;
}

void COutputRelay::LineEndedForOthers()
{
    if (!lineOpen)
        return;
    lineOpen = false;
    lineEnded = true;
}

std::string COutputRelay::Finish()
{
    std::string out;
    for (char h : held)
        Emit(h, out);
    held.clear();
    if (lineOpen && !prefix.empty())
        out += '\n';
    lineOpen = lineEnded = false;
    atLineStart = true;
    return out;
}
