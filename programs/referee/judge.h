#ifndef PROGRAMS_REFEREE_JUDGE_H
#define PROGRAMS_REFEREE_JUDGE_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "chess/board.h"
#include "game/scoresheet.h"
#include "game/time_source.h"
#include "game/times_left.h"
#include "net/frame_reader.h"
#include "programs/referee/game_events.h"
#include "programs/referee/relayed_clock.h"

// The two sides of the relay: white is the server, black the client (the
// colours they play, named by ColourName).
enum { SIDE_WHITE = COLOUR_WHITE, SIDE_BLACK = COLOUR_BLACK };

// Where the judged moves go: the scoresheet (and the record) of the game.
class CMoveKeeper {
public:
    virtual ~CMoveKeeper() = default;
    // One move, in relay order, sent by side, with the kind a pawn it
    // promotes becomes on the receiving board, and in a game with a clock
    // both times left once it came. Returns what the sheet says of it.
    virtual CPlayedMove Play(const CMove& move, int promotionKind, int side,
                             const std::optional<CTimesLeft>& times) = 0;
    // The time of flagged is up: returns the ending the sheet made of it.
    virtual CEnding FlagFell(int flagged) = 0;
    // Called after the moves of one batch of bytes, and whenever
    // MillisecondsToSettle has passed: what they changed may be saved now,
    // once for them all. Returns the record's news, if any: a failure to
    // say, or the file written again after one.
    virtual std::optional<CRecordEvent> Settle() { return std::nullopt; }
    // How long what was played may wait for Settle, in milliseconds, or -1
    // when nothing waits: the relay waits for the players no longer.
    virtual int MillisecondsToSettle() const { return -1; }
    // Saves at once all that was played: the game ends. Returns the
    // record's news, as Settle does.
    virtual std::optional<CRecordEvent> Finish() { return std::nullopt; }
};

// Reads what each side sends as the program on the other end receives it:
// a move (type 1, at least 2 payload bytes) is played with the promotion
// kind that its sender last set on the receiving board (type 2, at least 4
// bytes; a queen until then); other types and shorter payloads change
// nothing. A frame longer than the windows keep (MAX_KEPT_PAYLOAD) ends
// judging. It also gives the messages a spectator needs to show the same
// positions on one board.
//
// In a game with a clock, it tells the clock each move as it is read,
// before the keeper plays it with the times left: a flag that fell before
// the move came is announced first. An ending that decides the game (a
// mate, a drawn position) stops the clock, and so does the game's end.
class CJudge {
public:
    // clock: the game's clock, or null for an untimed game.
    explicit CJudge(CMoveKeeper& moveKeeper, CRelayedClock* gameClock = nullptr);
    CJudge(const CJudge&) = delete;
    CJudge& operator=(const CJudge&) = delete;

    // Takes bytes that side sent, in any pieces, in relay order. Appends to
    // events what the game's judging brings about (a move event for each
    // move, numbered from ply 1, its endings, a notice when judging stops,
    // a record that can no longer be written), and to watched the frames
    // (types 1 and 2, in the game's framing) that spectators are to
    // receive. The keeper settles after each call. readAt: when the bytes
    // were read (for the clock).
    void Take(int side, const unsigned char* bytes, size_t count, CEvents& events,
              std::vector<unsigned char>& watched, Moment readAt = Moment(0));
    // For a game resumed, before anything is taken: the moves before are
    // plies, and the next move is numbered after them.
    void Resume(int plies);
    // Lets the running side's flag fall when its time is up at t: appends
    // its ending and the stopped clock to events.
    void CheckFlag(Moment t, CEvents& events);
    // The game is over at t: the clock stops (a clock event), and a flag
    // that fell by then is announced first.
    void StopClock(Moment t, CEvents& events);
    // In a game with a clock, appends the clocks as they stand at t (a view
    // that joins learns them so).
    void TellClock(Moment t, CEvents& events) const;
    // The game's clock, or null.
    CRelayedClock* Clock() const { return clock; }
    // False once a frame it cannot read has ended judging.
    bool Judging() const { return judging; }
    // The keeper's: how long the relay may wait before Settle (-1: for
    // ever); Settle and Finish append the record's news, if any, to
    // events.
    int MillisecondsToSettle() const { return keeper.MillisecondsToSettle(); }
    void Settle(CEvents& events);
    void Finish(CEvents& events);

private:
    void Judge(int side, const CFrameReader& frame, CEvents& events,
               std::vector<unsigned char>& watched, uint64_t end, Moment readAt);
    // The move m that side sent, its frame ending at byte end of its
    // stream, read at readAt: timed, then played.
    void PlayMove(int side, const CMove& m, uint64_t end, Moment readAt, CEvents& events);
    void FlagFell(int flagged, Moment t, CEvents& events);
    // The clock has stopped at t: its figures go to the views.
    void ClockStopped(Moment t, CEvents& events);
    void StopJudging(const std::string& why, CEvents& events);

    CMoveKeeper& keeper;
    CRelayedClock* clock;
    uint64_t taken[2] = {0, 0};  // the bytes of each side's stream taken so far
    // Each side's frames, of which the payload bytes a message uses are kept.
    CFrameReader readers[2] = {CFrameReader(MAX_USED_PAYLOAD), CFrameReader(MAX_USED_PAYLOAD)};
    int32_t sentKind[2];  // the last kind each side set on its receiver's board
    int32_t watchedKind;  // the kind the spectators' board holds
    bool judging = true;
    int plies = 0;  // the moves played
};

#endif
