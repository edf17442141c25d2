/*
 * Splits incoming bytes at "\n". Between calls of Take, partial carries a started line and
 * dropping marks the rest of an overlong one to skip. The text given to each is a view, good only
 * during that call.
 */
#include "events/line_splitter.h"

#include <cstring>

CLineSplitter::CLineSplitter(size_t mostBytes) : most(mostBytes) { partial.reserve(most); }

void CLineSplitter::Take(const char* bytes, size_t size, const Each& each)
{
    const char* const end = bytes + size;
    while (bytes < end) {
        const char* lineEnd = static_cast<const char*>(std::memchr(bytes, '\n', end - bytes));
        const char* const pieceEnd = lineEnd ? lineEnd : end;
        if (dropping) {
            dropping = lineEnd == nullptr;
        } else if (partial.size() + (pieceEnd - bytes) > most) {
            // partial never exceeds most, so this cannot wrap: with most 8, 5 bytes held and 6
            // coming, 3 are added.
            const size_t kept = most - partial.size();
            partial.append(bytes, kept);
            each(EPiece::kTooLong, partial);
            partial.clear();
            dropping = lineEnd == nullptr;
        } else if (lineEnd && partial.empty()) {
            each(EPiece::kLine, std::string_view(bytes, pieceEnd - bytes));  // not copied
        } else {
            partial.append(bytes, pieceEnd);
            if (lineEnd) {
                each(EPiece::kLine, partial);
                partial.clear();
            }
        }
        bytes = lineEnd ? lineEnd + 1 : end;
    }
}
