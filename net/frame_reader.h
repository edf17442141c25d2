#ifndef NET_FRAME_READER_H
#define NET_FRAME_READER_H

#include <cstddef>
#include <cstdint>
#include <memory>

#include "net/frame_format.h"

// Cuts one direction of a connection into frames (net/frame_format.h),
// whatever pieces its bytes arrive in. Every announced payload byte is
// read, so the frames stay in step, but of each payload only the first
// bytes are kept, as many as the reader was made to keep: its memory is
// fixed when it is made, whatever lengths a peer announces.
//
// Bytes go in with Take, which never takes more than the frame being read
// still lacks (Missing), so a reader that is given no more than that never
// holds a byte of the next frame; or with Feed, which takes any number and
// calls back for each frame they complete.
class CFrameReader {
public:
    // keepBytes: the payload bytes of each frame to keep, at most
    // MAX_KEPT_PAYLOAD.
    explicit CFrameReader(uint32_t keepBytes);
    CFrameReader(const CFrameReader&) = delete;
    CFrameReader& operator=(const CFrameReader&) = delete;

    // Takes the first of count bytes that belong to the frame being read (a
    // new frame begins once the last one is whole) and returns how many it
    // took: count, or fewer where the frame ends before them.
    size_t Take(const unsigned char* bytes, size_t count);
    // Bytes the frame being read still lacks: of its header until it is
    // whole, then of its payload; the next frame's header once a frame is
    // whole. Never 0.
    size_t Missing() const;
    // The last Take made a frame whole; the accessors below describe it
    // until the next Take.
    bool Whole() const { return whole; }
    // No part of a frame is held: the next byte is a frame's first.
    bool AtBoundary() const { return whole || headerBytes == 0; }

    // The frame's type and its payload's length as announced (and read).
    uint32_t Type() const { return type; }
    uint32_t Length() const { return length; }
    // Its first payload bytes: min(Length(), the bytes kept).
    const unsigned char* Kept() const { return kept.get(); }
    uint32_t KeptLength() const { return keptLength; }
    // Its payload is longer than any program of the game keeps
    // (MAX_KEPT_PAYLOAD): they read only its first bytes.
    bool Oversized() const { return length > MAX_KEPT_PAYLOAD; }

    // Takes all count bytes, calling onFrame(*this) for each frame they
    // complete, in order.
    template <class OnFrame>
    void Feed(const unsigned char* bytes, size_t count, OnFrame&& onFrame)
    {
        while (count > 0) {
            const size_t taken = Take(bytes, count);
            bytes += taken;
            count -= taken;
            if (whole)
                onFrame(static_cast<const CFrameReader&>(*this));
        }
    }

private:
    const uint32_t keep;
    std::unique_ptr<unsigned char[]> kept;  // keep bytes
    unsigned char header[FRAME_HEADER_SIZE] = {};
    size_t headerBytes = 0;  // of header, FRAME_HEADER_SIZE once it is whole
    uint32_t type = 0;
    uint32_t length = 0;
    uint32_t keptLength = 0;
    uint32_t payloadRead = 0;
    bool whole = false;
};

#endif
