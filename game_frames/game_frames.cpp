/*
 * Flattens a list of moves into one run of bytes, marking where each move's frames end.
 */
#include "game_frames/game_frames.h"

#include "net/frame_writer.h"
#include "notation/play_move.h"

namespace {

template <class Frame>
void Append(std::vector<unsigned char>& out, const Frame& frame)
{
    out.insert(out.end(), frame.begin(), frame.end());
}

}  // namespace

CGameFrames GameFrames(const std::vector<CUciMove>& moves)
{
    // Only the promotion field counts here: the board holds the queen
    // between the moves.
    const CBoard board;
    CGameFrames frames;
    for (const CUciMove& move : moves) {
        const bool announce = AnnouncesPromotion(board, move);
        if (announce)
            Append(frames.bytes, PromotionFrame(move.promotion));
        Append(frames.bytes, MoveFrame(move.move));
        if (announce)
            Append(frames.bytes, PromotionFrame(KIND_QUEEN));
        // Taken after the queen's frame: a knight promotion adds three frames (knight, move,
        // queen) under one end, so bytes cut at an end never leave the board holding the knight.
        frames.ends.push_back(frames.bytes.size());
    }
    return frames;
}
