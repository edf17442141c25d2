// The wire format's one home: the frame writers, the incremental frame
// reader and the payload codings, checked against frames built here byte
// by byte.
#include "net/frame_reader.h"

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "chess/board.h"
#include "net/frame_format.h"
#include "net/frame_writer.h"
#include "tests/net/net_test_util.h"

namespace {

using Bytes = std::vector<unsigned char>;

template <class Frame>
Bytes BytesOf(const Frame& frame)
{
    return Bytes(frame.begin(), frame.end());
}

TEST(FrameWriter, MovesAndPromotionsAreWrittenAsTheyTravel)
{
    EXPECT_EQ((Bytes{0, 0, 0, 1, 0, 0, 0, 2, 0x14, 0x34}), BytesOf(MoveFrame(CMove(0x14, 0x34))));
    EXPECT_EQ((Bytes{0, 0, 0, 1, 0, 0, 0, 2, 0xFF, 0x00}), BytesOf(MoveFrame(CMove(0xFF, 0x00))));
    const struct {
        int32_t kind;
        Bytes payload;
    } kinds[] = {
        {KIND_KNIGHT, {0, 0, 0, 1}},    {KIND_QUEEN, {0, 0, 0, 4}},   {0x01020304, {1, 2, 3, 4}},
        {-1, {0xFF, 0xFF, 0xFF, 0xFF}}, {INT32_MIN, {0x80, 0, 0, 0}},
    };
    for (const auto& entry : kinds) {
        SCOPED_TRACE(entry.kind);
        EXPECT_EQ(Frame(MSG_PROMOTION, entry.payload), BytesOf(PromotionFrame(entry.kind)));
        EXPECT_EQ(entry.kind, KindInPayload(entry.payload.data()));
    }
}

// A frame as the reader gave it.
struct CRead {
    uint32_t type;
    uint32_t length;
    Bytes kept;
    bool oversized;
    bool operator==(const CRead& other) const
    {
        return type == other.type && length == other.length && kept == other.kept
               && oversized == other.oversized;
    }
};

std::ostream& operator<<(std::ostream& out, const CRead& read)
{
    return out << "type " << read.type << ", length " << read.length << ", " << read.kept.size()
               << " kept" << (read.oversized ? ", oversized" : "");
}

CRead ReadOf(const CFrameReader& reader)
{
    return {reader.Type(), reader.Length(),
            Bytes(reader.Kept(), reader.Kept() + reader.KeptLength()), reader.Oversized()};
}

Bytes Pattern(size_t count)
{
    Bytes bytes(count);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = (unsigned char)(i * 7 + 3);
    return bytes;
}

// Frames of every size that matters: empty, shorter and longer than a
// move's or a promotion's payload, around the kept bytes and around the
// game's bound.
const std::vector<Bytes> PAYLOADS = {{},
                                     {0x14},
                                     {0x14, 0x34},
                                     {0, 0, 0, 3},
                                     {0, 0, 0, 3, 9},
                                     Pattern(100),
                                     Pattern(MAX_KEPT_PAYLOAD),
                                     Pattern(MAX_KEPT_PAYLOAD + 1)};

Bytes AllFrames()
{
    Bytes all;
    uint32_t type = 0;
    for (const Bytes& payload : PAYLOADS) {
        const Bytes frame = Frame(type++, payload);
        all.insert(all.end(), frame.begin(), frame.end());
    }
    return all;
}

std::vector<CRead> Expected(uint32_t keep)
{
    std::vector<CRead> expected;
    uint32_t type = 0;
    for (const Bytes& payload : PAYLOADS) {
        const size_t kept = std::min<size_t>(payload.size(), keep);
        expected.push_back({type++, (uint32_t)payload.size(),
                            Bytes(payload.begin(), payload.begin() + (long)kept),
                            payload.size() > MAX_KEPT_PAYLOAD});
    }
    return expected;
}

// Whatever pieces the bytes come in, and however many payload bytes the
// reader keeps, the same frames come out, each keeping its first bytes.
TEST(FrameReader, FeedGivesTheSameFramesWhateverThePieces)
{
    const Bytes all = AllFrames();
    for (uint32_t keep : {0u, 1u, MAX_USED_PAYLOAD, 100u, MAX_KEPT_PAYLOAD}) {
        for (size_t piece :
             {(size_t)1, (size_t)3, (size_t)8, (size_t)9, (size_t)4096, all.size()}) {
            SCOPED_TRACE("keep " + std::to_string(keep) + ", pieces of " + std::to_string(piece));
            CFrameReader reader(keep);
            std::vector<CRead> read;
            for (size_t at = 0; at < all.size(); at += piece) {
                reader.Feed(all.data() + at, std::min(piece, all.size() - at),
                            [&](const CFrameReader& frame) { read.push_back(ReadOf(frame)); });
            }
            EXPECT_EQ(Expected(keep), read);
            EXPECT_TRUE(reader.AtBoundary());
        }
    }
}

// The reader takes no byte past the end of the frame it reads, however
// many it is offered: a stream that reads what Missing says leaves the
// next frame on its socket.
TEST(FrameReader, TakeStopsAtTheEndOfEachFrame)
{
    const Bytes all = AllFrames();
    std::vector<size_t> ends;  // where each frame ends in all
    size_t end = 0;
    for (const Bytes& payload : PAYLOADS)
        ends.push_back(end += FRAME_HEADER_SIZE + payload.size());
    for (size_t extra : {(size_t)1, (size_t)5, (size_t)100000}) {
        SCOPED_TRACE("offered " + std::to_string(extra) + " more than missing");
        CFrameReader reader(MAX_KEPT_PAYLOAD);
        std::vector<CRead> read;
        std::vector<size_t> wholeAt;
        size_t at = 0;
        while (at < all.size()) {
            const size_t offered = std::min(reader.Missing() + extra, all.size() - at);
            const size_t taken = reader.Take(all.data() + at, offered);
            at += taken;
            if (reader.Whole()) {
                read.push_back(ReadOf(reader));
                wholeAt.push_back(at);
            } else {
                ASSERT_EQ(offered, taken);  // all of it was the frame's
            }
        }
        EXPECT_EQ(ends, wholeAt);
        EXPECT_EQ(Expected(MAX_KEPT_PAYLOAD), read);
    }
}

// What the frame being read lacks, step by step, up to the largest length
// a peer can announce.
TEST(FrameReader, MissingCountsTheHeaderThenThePayload)
{
    CFrameReader reader(MAX_USED_PAYLOAD);
    EXPECT_EQ(FRAME_HEADER_SIZE, reader.Missing());
    EXPECT_TRUE(reader.AtBoundary());
    const Bytes header = Header(7, 0xFFFFFFFFu);
    EXPECT_EQ(3u, reader.Take(header.data(), 3));
    EXPECT_EQ(5u, reader.Missing());
    EXPECT_FALSE(reader.AtBoundary());
    EXPECT_EQ(5u, reader.Take(header.data() + 3, 5));
    EXPECT_EQ(0xFFFFFFFFu, reader.Missing());
    const Bytes payload = Pattern(1000);
    EXPECT_EQ(1000u, reader.Take(payload.data(), payload.size()));
    EXPECT_EQ(0xFFFFFFFFu - 1000, reader.Missing());
    EXPECT_FALSE(reader.Whole());
    EXPECT_EQ(Bytes(payload.begin(), payload.begin() + MAX_USED_PAYLOAD),
              Bytes(reader.Kept(), reader.Kept() + reader.KeptLength()));
    EXPECT_TRUE(reader.Oversized());

    // A frame without payload is whole with its header.
    CFrameReader empty(MAX_USED_PAYLOAD);
    const Bytes alone = Header(9, 0);
    EXPECT_EQ(FRAME_HEADER_SIZE, empty.Take(alone.data(), alone.size()));
    EXPECT_TRUE(empty.Whole());
    EXPECT_EQ(0u, empty.KeptLength());
    EXPECT_EQ(FRAME_HEADER_SIZE, empty.Missing());  // the next frame's header
}

TEST(FrameFormat, OnlyAMoveOrPromotionWithItsPayloadIsPlayed)
{
    const struct {
        uint32_t type;
        uint32_t length;
        bool move;
        bool promotion;
    } cases[] = {
        {MSG_MOVE, 2, true, false},
        {MSG_MOVE, 70000, true, false},
        {MSG_MOVE, 1, false, false},
        {MSG_MOVE, 0, false, false},
        {MSG_PROMOTION, 4, false, true},
        {MSG_PROMOTION, 5, false, true},
        {MSG_PROMOTION, 3, false, false},
        {MSG_PROMOTION, 2, false, false},
        {0, 2, false, false},
        {3, 4, false, false},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE("type " + std::to_string(entry.type) + ", length "
                     + std::to_string(entry.length));
        EXPECT_EQ(entry.move, IsMoveFrame(entry.type, entry.length));
        EXPECT_EQ(entry.promotion, IsPromotionFrame(entry.type, entry.length));
    }
    EXPECT_EQ(2u, UsedPayloadLength(MSG_MOVE));
    EXPECT_EQ(4u, UsedPayloadLength(MSG_PROMOTION));
    EXPECT_EQ(0u, UsedPayloadLength(3));
}

}  // namespace
