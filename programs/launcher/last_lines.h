#ifndef PROGRAMS_LAUNCHER_LAST_LINES_H
#define PROGRAMS_LAUNCHER_LAST_LINES_H

#include <cstddef>
#include <deque>
#include <string>

#include "output/text_output.h"

// An output that passes everything on to another and keeps the last lines
// that went through it, a few and bounded in bytes however long they are:
// what the terminal shows last, for a window to show it when there is no
// terminal.
class CLastLines : public CTextOutput {
public:
    static constexpr size_t MOST_LINES = 12;
    // A longer line is cut at a character's start, "…" after it.
    static constexpr size_t MOST_LINE_BYTES = 1000;

    explicit CLastLines(CTextOutput& output);
    CLastLines(const CLastLines&) = delete;
    CLastLines& operator=(const CLastLines&) = delete;

    void Write(const char* text, size_t size) override;
    using CTextOutput::Write;

    // The lines kept, each ended by "\n" (the last, unfinished one too);
    // empty when nothing was written.
    std::string Text() const;

private:
    CTextOutput& output;
    std::deque<std::string> lines;  // the last one unfinished while open is true
    bool open = false;
    bool cut = false;  // the last line was cut: its rest is dropped
};

#endif
