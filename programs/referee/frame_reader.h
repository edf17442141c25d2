#ifndef PROGRAMS_REFEREE_FRAME_READER_H
#define PROGRAMS_REFEREE_FRAME_READER_H

#include <cstddef>
#include <cstdint>
#include <vector>

// The 32-bit big-endian number in the 4 bytes at bytes (the framing's
// integers).
uint32_t BigEndianAt(const unsigned char* bytes);

// One frame of the game protocol as the referee sees it: the header and the
// first payload bytes, which are all that any message type uses.
struct CFrame {
    static constexpr uint32_t KEPT_BYTES = 4;

    uint32_t type = 0;                    // host byte order
    uint32_t length = 0;                  // payload bytes announced (and read)
    unsigned char head[KEPT_BYTES] = {};  // the first min(length, KEPT_BYTES) of them
};

// Cuts one direction's bytes into frames, whatever pieces they arrive in.
// It keeps only the header and the first payload bytes of the frame being
// read and passes over the rest of a payload, so its memory is fixed
// whatever lengths a peer announces.
class CFrameReader {
public:
    // Appends to frames every frame that these bytes complete, in order.
    void Feed(const unsigned char* bytes, size_t count, std::vector<CFrame>& frames);
    // True between frames (no partial frame held).
    bool AtBoundary() const { return headerBytes == 0; }

private:
    unsigned char header[8] = {};
    size_t headerBytes = 0;  // of header, 8 once it is whole
    CFrame frame;            // the frame being read, once its header is whole
    uint32_t payloadRead = 0;
};

#endif
