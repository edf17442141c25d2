/*
 * Gathers the header across calls, decodes it once complete, then counts payload bytes against the
 * announced length while storing only the first ones. Take advances these counters and Missing
 * reads them.
 */
#include "net/frame_reader.h"

#include <algorithm>
#include <cassert>

#include "net/net_message.h"

CFrameReader::CFrameReader(uint32_t keepBytes) : keep(keepBytes), kept(AllocatePayload(keepBytes))
{
    assert(keep <= MAX_KEPT_PAYLOAD);
}

size_t CFrameReader::Missing() const
{
    // Tested first, since a whole frame would give 0 below.
    if (AtBoundary())
        return FRAME_HEADER_SIZE;
    if (headerBytes < FRAME_HEADER_SIZE)
        return FRAME_HEADER_SIZE - headerBytes;
    return length - payloadRead;
}

size_t CFrameReader::Take(const unsigned char* bytes, size_t count)
{
    // The finished frame is dropped only here, so its accessors stay valid between calls.
    if (whole) {
        whole = false;
        headerBytes = 0;
    }
    size_t at = 0;
    if (headerBytes < FRAME_HEADER_SIZE) {
        at = std::min(count, FRAME_HEADER_SIZE - headerBytes);
        std::copy(bytes, bytes + at, header + headerBytes);
        headerBytes += at;
        if (headerBytes < FRAME_HEADER_SIZE)
            return at;
        type = BigEndianAt(header);
        length = BigEndianAt(header + FRAME_LENGTH_OFFSET);
        keptLength = std::min(length, keep);
        payloadRead = 0;
    }
    // A zero length takes nothing here and leaves the frame whole.
    const size_t taken = std::min<size_t>(count - at, length - payloadRead);
    if (payloadRead < keptLength) {
        // With keep 4 and length 10, a first piece of 6 copies 4 but counts 6.
        const size_t copied = std::min<size_t>(taken, keptLength - payloadRead);
        std::copy(bytes + at, bytes + at + copied, kept.get() + payloadRead);
    }
    payloadRead += (uint32_t)taken;
    whole = payloadRead == length;
    return at + taken;
}
