#ifndef EVENTS_LINE_SPLITTER_H
#define EVENTS_LINE_SPLITTER_H

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// Cuts a stream of bytes into its lines, each ended by "\n", as the bytes
// come in pieces of any size. Memory stays bounded whatever the stream: at
// most one line's bytes are kept. A line longer than the most it takes is
// reported once, as soon as it is known to be too long, and its bytes up to
// its line end are dropped: the next line is read as usual.
class CLineSplitter {
public:
    // What Take hands on.
    enum class EPiece {
        kLine,     // a line, without its line end
        kTooLong,  // a line longer than most bytes (its first bytes; the rest is dropped)
    };
    using Each = std::function<void(EPiece, std::string_view)>;

    explicit CLineSplitter(size_t mostBytes);
    CLineSplitter(const CLineSplitter&) = delete;
    CLineSplitter& operator=(const CLineSplitter&) = delete;

    // Takes the next size bytes of the stream and calls each for every
    // line they end and every line they make too long, in order.
    void Take(const char* bytes, size_t size, const Each& each);

    // True when the bytes taken so far end inside a line (at the end of the
    // stream: an unended line).
    bool InsideLine() const { return !partial.empty() || dropping; }

private:
    size_t most;
    std::string partial;    // the started line's bytes
    bool dropping = false;  // inside a line too long, dropping its bytes
};

#endif
