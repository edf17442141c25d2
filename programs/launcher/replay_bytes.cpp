/*
 * Turns a replayed game into one run of bytes plus the offset where each move's share ends, so
 * that a prefix of it shows any position. Frames are taken ready-made from GameFrames. Events are
 * written as text lines, by playing the moves in order on one scoresheet, since each move depends
 * on the position the earlier ones left.
 */
#include "programs/launcher/replay_bytes.h"

#include <ctime>

#include "events/event_line.h"
#include "events/start_time.h"
#include "game/resumable_record.h"
#include "game/scoresheet.h"
#include "game_events/game_events.h"
#include "game_frames/game_frames.h"

namespace {

void Append(CReplayBytes& out, const CEvent& event)
{
    const std::string line = EventLine(event);
    out.bytes.insert(out.bytes.end(), line.begin(), line.end());
}

}  // namespace

CReplayBytes ReplayFrames(const CReplayedGame& game)
{
    CGameFrames frames = GameFrames(game.moves);
    CReplayBytes bytes;
    bytes.bytes.swap(frames.bytes);
    bytes.ends.swap(frames.ends);
    return bytes;
}

CReplayBytes ReplayEvents(const CReplayedGame& game, const std::string& path, int watchPort)
{
    CScoresheet sheet;
    CGameEvent start;
    start.white = game.white;
    start.black = game.black;
    start.start = StartTimeText(std::time(nullptr));
    start.record = EventRecordPath(path);
    start.port = watchPort;
    start.watchPort = watchPort;
    start.fen = sheet.Fen();
    CReplayBytes bytes;
    Append(bytes, start);
    Append(bytes, CJoinedEvent{});
    // The bytes due before any move end here. If they take 200 and the first move's events 30,
    // head is 200 and ends[0] is 230: the offsets count from the start of the run.
    bytes.head = bytes.bytes.size();
    for (size_t ply = 0; ply < game.moves.size(); ++ply) {
        const CResumedMove move{game.moves[ply], game.senders[ply]};
        CEvents events;
        AppendMoveEvents(sheet.Play(move.move.move, ResumedPromotionKind(move), move.sender),
                         (int)ply + 1, move.sender, events);
        for (const CEvent& event : events)
            Append(bytes, event);
        bytes.ends.push_back(bytes.bytes.size());
    }
    return bytes;
}
