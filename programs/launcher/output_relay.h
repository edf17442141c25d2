#ifndef PROGRAMS_LAUNCHER_OUTPUT_RELAY_H
#define PROGRAMS_LAUNCHER_OUTPUT_RELAY_H

#include <string>
#include <vector>

// Passes one output stream of a child program on to the launcher's
// terminal: each line starts with the program's prefix (empty when the
// program has the terminal to itself), empty lines are left out when there
// is a prefix, and the prompts that the launcher answered itself are not
// shown. Text without a line end is passed on at once, so that a prompt
// left for the user shows before the user types the answer.
class COutputRelay {
public:
    // prompts: the texts, each met at the start of a line, that are left out.
    COutputRelay(const std::string& prefix, const std::vector<std::string>& prompts);

    // The text to write for the next bytes the program wrote.
    std::string Feed(const std::string& bytes);
    // The text to write once the program's stream has ended: what was held
    // back, and a line end after an unfinished line with a prefix.
    std::string Finish();
    // The current line was ended for another writer's (CSharedOutput): its
    // rest starts a line of its own, after the prefix; a line end that
    // comes next ends nothing more.
    void LineEndedForOthers();

private:
    // True while held could still become one of the prompts.
    bool CouldBePrompt() const;
    // Writes one byte of an ordinary line to out.
    void Emit(char c, std::string& out);

    std::string prefix;
    std::vector<std::string> prompts;
    std::string held;  // the start of a line, held back while it may be a prompt
    bool atLineStart;  // nothing of the current line was passed on yet
    bool lineOpen;     // the current line's prefix was written
    bool lineEnded;    // the current line was ended for another writer's
};

#endif
