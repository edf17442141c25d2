#include "game/scoresheet.h"

#include <cassert>
#include <utility>

#include "chess/pieces.h"
#include "chess/promotion.h"
#include "game/flag_fall.h"
#include "notation/en_passant.h"
#include "notation/notation.h"
#include "notation/san.h"
#include "notation/uci_move.h"

namespace {

// The move is one the rules allow the side to move.
bool IsLegal(const CBoard& board, const CMove& m)
{
    CUciMove written;
    written.move = m;
    if (IsPromotion(board, m))
        written.promotion = PromotedKind(board.promotion);
    return IsLegalUciMove(board, written);
}

// The move in coordinates, with the letter of the kind it promotes to.
std::string CoordinateText(const CBoard& board, const CMove& m)
{
    return UciMoveText(m, IsPromotion(board, m) ? PromotedKind(board.promotion) : -1);
}

void Announce(CSheetMove& entry, EEnding kind, int colour = COLOUR_NONE,
              const std::string& detail = "")
{
    CEnding ending;
    ending.kind = kind;
    ending.colour = colour;
    ending.detail = detail;
    entry.endings.push_back(ending);
}

}  // namespace

CScoresheet::CScoresheet() { StartGame(); }

CScoresheet::CScoresheet(const CBoard& start, const CMoveClocks& startClocks)
    : board(start), clocks(startClocks), passed(PassedSquareShown(start, startClocks))
{
    const std::string fen = Fen();
    if (fen != CScoresheet().Fen())
        startFen = fen;
    CEnding ending;
    assert(!FindNoLongerChess(board, ending) && "a sheet starts from a position of chess");
    (void)ending;
    StartGame();
}

std::string CScoresheet::Fen() const { return PositionFen(board, clocks, passed); }

void CScoresheet::StartGame()
{
    seen.clear();
    seen[PositionKey(board, passed)] = 1;
    // What already holds in the starting position is not news.
    deadPosition = IsInsufficientMaterial(board);
    claimable.seventyFive = IsSeventyFiveMoves(clocks.halfMoves);
    claimable.fifty = IsFiftyMoveClaim(clocks.halfMoves);
    claimable.threefold = claimable.fivefold = false;
}

std::vector<std::string> CPlayedMove::Lines() const
{
    std::vector<std::string> lines{line};
    lines.insert(lines.end(), endings.begin(), endings.end());
    return lines;
}

CPlayedMove CScoresheet::Play(const CMove& move, int promotionKind, int sender,
                              const std::optional<CTimesLeft>& times)
{
    assert(sender == COLOUR_WHITE || sender == COLOUR_BLACK);
    board.promotion = promotionKind;
    CSheetMove entry;
    entry.number = clocks.moveNumber;
    entry.colour = board.turn;
    entry.sender = sender;
    entry.times = times;
    const bool judged = !stopped;
    // Only the side to move may move, whatever piece the message moves.
    // The board takes en passant any pawn that has just moved two rows;
    // the rules, only one that has just advanced from its starting square.
    const bool legal = judged && sender == board.turn && IsLegal(board, move)
                       && !(IsEnPassantShape(board, move) && move.to != passed);
    const int passedNow = PassedSquare(board, move);
    entry.status = !judged ? EMoveStatus::kUnjudged
                   : legal ? EMoveStatus::kLegal
                           : EMoveStatus::kRefused;
    // A game drawn by the counters is over: the moves after it are a new
    // game, from the position it reached, with its own count.
    if (judged && drawn)
        StartGame();
    drawn = false;
    // SAN needs the position before the move; its check mark the one after.
    CBoard before(board);
    const std::string coordinates = CoordinateText(board, move);
    if (!legal)
        entry.text = coordinates;
    clocks.Count(board, move);
    board.ApplyMove(move);
    PassTurn(board);
    passed = passedNow;

    if (judged) {
        // The record goes on as a new game from here: repetitions are
        // counted afresh. An ending that held before it and still holds is
        // not news. After a capture or a pawn move no earlier position can
        // stand again.
        if (!legal || clocks.halfMoves == 0)
            seen.clear();
        CEnding ending;
        if (FindNoLongerChess(board, ending)) {
            stopped = true;
            entry.endings.push_back(ending);
            if (legal)
                entry.text = SanText(before, move, EMoverState::kFree);
        } else {
            const EMoverState state = MoverState(board);
            if (legal)
                entry.text = SanText(before, move, state);
            Judge(entry, state);
        }
        for (const CEnding& brought : entry.endings)
            drawn = drawn || EndsTheGame(brought);
        if (!legal || drawn)
            entry.fenAfter = Fen();
        // Each refused move starts a new game of the record, with its own
        // tags and position: those are bounded apart from the moves.
        if (!legal)
            ++refused;
        if (!stopped && moves.size() + 1 == (size_t)MAX_RECORDED_PLIES) {
            stopped = true;
            Announce(entry, EEnding::kSheetFull, COLOUR_NONE,
                     std::to_string(MAX_RECORDED_PLIES) + " moves recorded");
        } else if (!stopped && refused == MAX_REFUSED_MOVES) {
            stopped = true;
            Announce(entry, EEnding::kSheetFull, COLOUR_NONE,
                     std::to_string(MAX_REFUSED_MOVES) + " refused moves recorded");
        }
        moves.push_back(entry);
    }

    CPlayedMove played;
    played.line = MoveLine(entry);
    for (const CEnding& ending : entry.endings)
        played.endings.push_back(EndingText(ending));
    played.entry = std::move(entry);
    played.uci = coordinates;
    played.fen = Fen();
    return played;
}

CEnding CScoresheet::FlagFell(int flagged)
{
    const CEnding ending = FlagFallEnding(JudgeFlagFall(board, flagged));
    if (!stopped) {
        (moves.empty() ? startEndings : moves.back().endings).push_back(ending);
        // The game is over: the moves after it are the next one, from here.
        drawn = true;
        if (!moves.empty())
            moves.back().fenAfter = Fen();
    }
    return ending;
}

void CScoresheet::Judge(CSheetMove& entry, EMoverState state)
{
    const int repeated = ++seen[PositionKey(board, passed)];
    // A mate or a stalemate ends the game at once: it is announced alone,
    // whatever else the move brings about. (Every move passes the turn, so
    // no mate or stalemate can stand after two moves in a row.)
    const bool over = state == EMoverState::kCheckmated || state == EMoverState::kStalemated;
    if (state == EMoverState::kCheckmated)
        Announce(entry, EEnding::kCheckmate, OtherColour(board.turn));
    else if (state == EMoverState::kStalemated)
        Announce(entry, EEnding::kStalemate, board.turn);
    // Each draw is announced when its condition comes true, not again on
    // every move while it holds (a game going round a cycle of positions);
    // one that comes true with a mate is passed over, as it held already.
    const auto onset = [&entry, over](bool now, bool& before, EEnding kind) {
        if (now && !before && !over)
            Announce(entry, kind);
        before = now;
    };
    onset(IsInsufficientMaterial(board), deadPosition, EEnding::kInsufficientMaterial);
    onset(IsSeventyFiveMoves(clocks.halfMoves), claimable.seventyFive, EEnding::kSeventyFiveMoves);
    onset(IsFiftyMoveClaim(clocks.halfMoves), claimable.fifty, EEnding::kFiftyMoveClaim);
    onset(repeated >= 5, claimable.fivefold, EEnding::kFivefoldRepetition);
    onset(repeated >= 3 && !claimable.fivefold, claimable.threefold, EEnding::kThreefoldClaim);
}

bool Decides(const CSheetMove& entry)
{
    for (const CEnding& ending : entry.endings)
        if (EndingResult(ending))
            return true;
    return false;
}

std::string MoveLine(const CSheetMove& entry)
{
    std::string line =
        std::to_string(entry.number) + (entry.colour == COLOUR_WHITE ? ". " : "... ") + entry.text;
    if (entry.status == EMoveStatus::kRefused && entry.sender != entry.colour)
        line += std::string(" (out of turn: sent by ") + ColourName(entry.sender) + ")";
    else if (entry.status == EMoveStatus::kRefused)
        line += " (forced: not a legal move)";
    return line;
}
