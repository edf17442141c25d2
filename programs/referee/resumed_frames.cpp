/*
 * Turns a stopped game's moves, in their order, into one run of bytes. A move that
 * AnnouncesPromotion picks out gets a promotion frame on either side.
 */
#include "programs/referee/resumed_frames.h"

#include "net/frame_writer.h"
#include "notation/play_move.h"

namespace {

template <class Frame>
void Append(std::vector<unsigned char>& out, const Frame& frame)
{
    out.insert(out.end(), frame.begin(), frame.end());
}

}  // namespace

std::vector<unsigned char> ResumedFrames(const CResumableGame& game)
{
    // Only the promotion field counts here: the board holds the queen
    // between the moves.
    CBoard board;
    std::vector<unsigned char> frames;
    for (const CResumedMove& resumed : game.moves) {
        // Asked once per move, so the frame before it and the queen's after it are sent both or
        // neither.
        const bool announce = AnnouncesPromotion(board, resumed.move);
        if (announce)
            Append(frames, PromotionFrame(resumed.move.promotion));
        Append(frames, MoveFrame(resumed.move.move));
        if (announce)
            Append(frames, PromotionFrame(KIND_QUEEN));
    }
    return frames;
}
