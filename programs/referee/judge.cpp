#include "programs/referee/judge.h"

#include <cassert>

#include "net/net_message.h"
#include "notation/notation.h"

CJudge::CJudge(CMoveKeeper& moveKeeper)
    : keeper(moveKeeper), sentKind{KIND_QUEEN, KIND_QUEEN}, watchedKind(KIND_QUEEN)
{
}

void CJudge::Take(int side, const unsigned char* bytes, size_t count,
                  std::vector<std::string>& lines, std::vector<unsigned char>& watched)
{
    assert(side == SIDE_WHITE || side == SIDE_BLACK);
    frames.clear();
    readers[side].Feed(bytes, count, frames);
    for (const CFrame& frame : frames)
        Judge(side, frame, lines, watched);
    if (!frames.empty())
        Settle(lines);
}

void CJudge::Settle(std::vector<std::string>& lines)
{
    const std::vector<std::string> settled = keeper.Settle();
    lines.insert(lines.end(), settled.begin(), settled.end());
}

void CJudge::Finish(std::vector<std::string>& lines)
{
    const std::vector<std::string> finished = keeper.Finish();
    lines.insert(lines.end(), finished.begin(), finished.end());
}

// Appends value as 4 big-endian bytes.
static void AppendBigEndian(std::vector<unsigned char>& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back((unsigned char)(value >> shift));
}

// The move message, in the game's framing.
static void AppendMove(std::vector<unsigned char>& out, const unsigned char* move)
{
    AppendBigEndian(out, MSG_MOVE);
    AppendBigEndian(out, 2);
    out.insert(out.end(), move, move + 2);
}

// The promotion message, in the game's framing.
static void AppendKind(std::vector<unsigned char>& out, int32_t kind)
{
    AppendBigEndian(out, MSG_PROMOTION);
    AppendBigEndian(out, 4);
    AppendBigEndian(out, (uint32_t)kind);
}

void CJudge::Judge(int side, const CFrame& frame, std::vector<std::string>& lines,
                   std::vector<unsigned char>& watched)
{
    if (frame.type == MSG_PROMOTION && frame.length >= 4) {
        sentKind[side] = (int32_t)BigEndianAt(frame.head);
        watchedKind = sentKind[side];
        AppendKind(watched, watchedKind);
    } else if (frame.type == MSG_MOVE && frame.length >= 2) {
        // Each receiving board keeps the kind its peer last sent; the
        // spectators' one board is set to the mover's kind first when the
        // other side's message changed it since.
        if (watchedKind != sentKind[side]) {
            watchedKind = sentKind[side];
            AppendKind(watched, watchedKind);
        }
        AppendMove(watched, frame.head);
    }
    if (!judging)
        return;
    if (frame.length > MAX_JUDGED_PAYLOAD) {
        StopJudging(std::string("Judging ends: ") + ColourName(side) + " sent a frame of "
                        + std::to_string(frame.length)
                        + " payload bytes, more than the game's 65536; relaying goes on.",
                    lines);
        return;
    }
    if (frame.type != MSG_MOVE || frame.length < 2)
        return;
    const std::vector<std::string> played =
        keeper.Play(CMove(frame.head[0], frame.head[1]), sentKind[side], side);
    lines.insert(lines.end(), played.begin(), played.end());
}

void CJudge::StopJudging(const std::string& why, std::vector<std::string>& lines)
{
    judging = false;
    lines.push_back(why);
}
