/*
 * Rebuilds frames from a byte stream: Feed fills the 8-byte header, then counts off the payload,
 * and both stages keep their progress in the object, so a call may stop at any byte and the next
 * resumes there.
 */
#include "programs/referee/frame_reader.h"

#include <algorithm>

uint32_t BigEndianAt(const unsigned char* bytes)
{
    return (uint32_t)bytes[0] << 24 | (uint32_t)bytes[1] << 16 | (uint32_t)bytes[2] << 8
           | (uint32_t)bytes[3];
}

void CFrameReader::Feed(const unsigned char* bytes, size_t count, std::vector<CFrame>& frames)
{
    size_t at = 0;
    for (;;) {
        if (headerBytes < sizeof header) {
            const size_t taken = std::min(count - at, sizeof header - headerBytes);
            std::copy(bytes + at, bytes + at + taken, header + headerBytes);
            headerBytes += taken;
            at += taken;
            if (headerBytes < sizeof header)
                return;
            frame = CFrame();
            frame.type = BigEndianAt(header);
            frame.length = BigEndianAt(header + 4);
            payloadRead = 0;
        }
        // Zero for an empty payload, so such a frame completes with its header, even when no bytes
        // are left.
        const size_t wanted = frame.length - payloadRead;
        const size_t taken = std::min(count - at, wanted);
        // A 6-byte payload arriving as 3 and 3 fills head[0..2], then head[3]; the last two bytes
        // are just counted.
        for (size_t i = 0; i < taken && payloadRead + i < CFrame::KEPT_BYTES; ++i)
            frame.head[payloadRead + i] = bytes[at + i];
        payloadRead += (uint32_t)taken;
        at += taken;
        if (payloadRead < frame.length)
            return;
        frames.push_back(frame);
        headerBytes = 0;
        if (at == count)
            return;
    }
}
