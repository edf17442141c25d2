// Feeds arbitrary text to the reader of records to resume and to replay.
// Whatever the text, each ends with a game or an error of bounded length,
// and what they read holds: a record that can be resumed reads for a
// replay as the same moves, and its moves, played again on a record, are
// all recorded, as the windows played them.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/game_record.h"
#include "game/resumable_record.h"

namespace {

// Longer than any error the reader makes: two cut names, a move label, a
// FEN and a cut comment.
const size_t MAX_ERROR_TEXT = 768;

void Check(bool holds)
{
    if (!holds)
        abort();
}

bool Read(CResumableGame (*read)(const std::string&), const std::string& text, CResumableGame& game)
{
    try {
        game = read(text);
        return true;
    } catch (const CResumeError& failure) {
        Check(!failure.message.empty() && failure.message.size() <= MAX_ERROR_TEXT);
        return false;
    }
}

bool SameMoves(const CResumableGame& a, const CResumableGame& b)
{
    if (a.moves.size() != b.moves.size() || a.turn != b.turn)
        return false;
    for (size_t i = 0; i < a.moves.size(); ++i)
        if (a.moves[i].move.move.from != b.moves[i].move.move.from
            || a.moves[i].move.move.to != b.moves[i].move.move.to
            || a.moves[i].move.promotion != b.moves[i].move.promotion
            || a.moves[i].sender != b.moves[i].sender)
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(bytes), size);
    CResumableGame resumed, replayed;
    const bool resumable = Read(ReadResumableText, text, resumed);
    const bool readable = Read(ReadRecordedText, text, replayed);
    if (resumable) {
        Check(readable && SameMoves(resumed, replayed));
        CGameRecord record(resumed.tags, "");
        PlayResumedMoves(resumed, record);
        Check(record.Sheet().Moves().size() == resumed.moves.size());
        Check(record.Sheet().Board().turn == resumed.turn);
    }
    return 0;
}
