/*
 * Passes each chunk on first, then sorts its bytes into a short queue of lines, the oldest dropped
 * when it is full. A line may arrive in pieces: open and cut carry its state from one Write to the
 * next.
 */
#include "programs/launcher/last_lines.h"

CLastLines::CLastLines(CTextOutput& passedTo) : output(passedTo) {}

void CLastLines::Write(const char* text, size_t size)
{
    output.Write(text, size);
    for (size_t at = 0; at < size; ++at) {
        // A line starts only with its first byte, so text ending in a line end leaves no empty
        // line after it.
        if (!open) {
            if (lines.size() == MOST_LINES)
                lines.pop_front();
            lines.emplace_back();
            open = true;
            cut = false;
        }
        if (text[at] == '\n') {
            open = false;
            continue;
        }
        // Cut at a character's start: the bytes that continue the last
        // character kept are kept too.
        std::string& line = lines.back();
        const bool continues = ((unsigned char)text[at] & 0xC0) == 0x80;
        if (cut)
            continue;
        if (line.size() < MOST_LINE_BYTES || continues) {
            line += text[at];
        } else {
            line += "…";
            cut = true;
        }
    }
}

std::string CLastLines::Text() const
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}
