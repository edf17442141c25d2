// Feeds arbitrary bytes straight to what the referee makes of a game, in
// one thread and without a socket: the frame reader, the judge on the real
// scoresheet and record, the record's text and the spectators' history.
// The input is cut as fuzz_referee cuts it (its first byte says where
// white's bytes end and black's begin); the two sides' bytes are taken in
// turns, in pieces of 1 to 4096 bytes, as a relay reads them. Checked: the
// frames read are those a whole-input reading gives, whatever the pieces;
// what spectators are given is whole move and promotion frames, a move for
// every move the judge read; the history keeps at most one promotion frame
// between two moves and stays within its bound; the record's text is
// written whole. The events the judging brings about are announced as the
// relay announces them: the feed's history reads back as events whose texts
// are the terminal's lines (CheckFeed), and stays within its bound.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "net/frame_format.h"
#include "net/frame_reader.h"
#include "game/pgn_writer.h"
#include "game/game_record.h"
#include "programs/referee/judge.h"
#include "game/record_writer.h"
#include "programs/referee/record_keeper.h"
#include "programs/referee/announcer.h"
#include "programs/referee/spectators.h"
#include "programs/referee/views.h"
#include "tests/fuzz/feed_check.h"

namespace {

using Bytes = std::vector<unsigned char>;

// How many frames bytes hold, read at once as the framing defines them:
// all of them, and the moves the judge plays (type 1, 2 payload bytes).
struct CCount {
    size_t frames = 0;
    size_t moves = 0;
};

CCount WholeFrames(const Bytes& bytes)
{
    CCount count;
    size_t at = 0;
    while (bytes.size() - at >= 8) {
        const uint32_t type = BigEndianAt(&bytes[at]);
        const uint64_t length = BigEndianAt(&bytes[at + 4]);
        if (bytes.size() - at - 8 < length)
            break;
        ++count.frames;
        count.moves += type == MSG_MOVE && length >= 2;
        at += 8 + (size_t)length;
    }
    return count;
}

// The sizes of the pieces a side's bytes come in, in turn: from single
// bytes (a frame's header cut anywhere) to whole reads.
constexpr size_t PIECES[] = {1, 2, 3, 5, 8, 13, 21, 34, 55, 89, 144, 233, 377, 610, 987, 4096};

// Checks the spectators' frames: whole moves and promotions only, never
// two promotions in a row when compact; returns the moves.
size_t SpectatorMoves(const Bytes& bytes, bool compact)
{
    size_t moves = 0;
    size_t at = 0;
    bool kindLast = false;
    while (at < bytes.size()) {
        if (bytes.size() - at < 8)
            abort();
        const uint32_t type = BigEndianAt(&bytes[at]);
        const uint32_t length = BigEndianAt(&bytes[at + 4]);
        if (!((type == MSG_MOVE && length == 2) || (type == MSG_PROMOTION && length == 4)))
            abort();
        if (bytes.size() - at < 8 + length)
            abort();
        if (compact && kindLast && type == MSG_PROMOTION)
            abort();  // a run of promotions kept whole
        kindLast = type == MSG_PROMOTION;
        moves += type == MSG_MOVE;
        at += 8 + length;
    }
    return moves;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    if (size == 0)
        return 0;
    const size_t split = 1 + (size - 1) * bytes[0] / 255;
    const Bytes sent[2] = {Bytes(bytes + 1, bytes + split), Bytes(bytes + split, bytes + size)};

    CPgnTags tags;
    CGameRecord record(tags, "");
    CRecordWriter writer(record);
    CRecordKeeper keeper(writer);
    CJudge judge(keeper);
    CSpectators spectators(-1);
    CViews views(-1);
    std::ostringstream terminal;
    CAnnouncer announcer(terminal, views);
    CEvents events;
    std::vector<unsigned char> watched;
    Bytes allWatched;
    // The same bytes through readers of their own, to compare the frames.
    CFrameReader readers[2] = {CFrameReader(MAX_USED_PAYLOAD), CFrameReader(MAX_USED_PAYLOAD)};
    size_t frames[2] = {0, 0};

    size_t at[2] = {0, 0};
    size_t piece = 0;
    int side = SIDE_WHITE;
    while (at[SIDE_WHITE] < sent[SIDE_WHITE].size() || at[SIDE_BLACK] < sent[SIDE_BLACK].size()) {
        if (at[side] < sent[side].size()) {
            const size_t count = std::min(PIECES[piece], sent[side].size() - at[side]);
            const unsigned char* from = sent[side].data() + at[side];
            readers[side].Feed(from, count, [&](const CFrameReader&) { ++frames[side]; });
            judge.Take(side, from, count, events, watched);
            allWatched.insert(allWatched.end(), watched.begin(), watched.end());
            spectators.Add(watched, events);
            spectators.Serve(nullptr, events);
            if (spectators.History().size() > CSpectators::MAX_HISTORY)
                abort();
            announcer.Announce(events);
            views.Serve(nullptr, events);
            announcer.Announce(events);
            if (views.History().size() > CViews::MAX_HISTORY + MAX_EVENT_LINE + 1)
                abort();
            watched.clear();
            at[side] += count;
            piece = (piece + 1) % (sizeof PIECES / sizeof PIECES[0]);
        }
        side = OtherColour(side);
    }
    size_t moves = 0;
    for (int colour : {SIDE_WHITE, SIDE_BLACK}) {
        // Read in pieces or whole, the same frames.
        const CCount whole = WholeFrames(sent[colour]);
        if (frames[colour] != whole.frames)
            abort();
        moves += whole.moves;
    }
    if (SpectatorMoves(allWatched, false) != moves)
        abort();  // every move read reaches the spectators
    // What a spectator joining now is given: the same moves, compact.
    if (SpectatorMoves(spectators.History(), true) != moves)
        abort();
    judge.Finish(events);
    announcer.Announce(events);
    // The whole history while it is not full: every event since the start.
    if (views.History().size() < CViews::MAX_HISTORY)
        CheckFeed(std::string(views.History().begin(), views.History().end()), terminal.str());
    const std::string text = PgnText(record.Sheet(), tags);
    if (text.empty() || text.back() != '\n')
        abort();
    return 0;
}
