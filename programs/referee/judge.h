#ifndef PROGRAMS_REFEREE_JUDGE_H
#define PROGRAMS_REFEREE_JUDGE_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "chess/board.h"
#include "game/time_source.h"
#include "game/scoresheet.h"
#include "game/times_left.h"
#include "net/frame_reader.h"
#include "programs/referee/relayed_clock.h"

// The two sides of the relay: white is the server, black the client (the
// colours they play, named by ColourName).
enum { SIDE_WHITE = COLOUR_WHITE, SIDE_BLACK = COLOUR_BLACK };

// Where the judged moves go: the scoresheet (and the record) of the game.
class CMoveKeeper {
public:
    virtual ~CMoveKeeper() = default;
    // One move, in relay order, sent by side, with the kind a pawn it
    // promotes becomes on the receiving board. Returns the lines to print
    // for it.
    // In a game with a clock, times are both times left once it came.
    virtual CPlayedMove Play(const CMove& move, int promotionKind, int side,
                             const std::optional<CTimesLeft>& times) = 0;
    // The time of flagged is up: returns the lines announcing it.
    virtual std::vector<std::string> FlagFell(int flagged) = 0;
    // Called after the moves of one batch of bytes, and whenever
    // MillisecondsToSettle has passed: what they changed may be saved now,
    // once for them all. Returns the lines to print.
    virtual std::vector<std::string> Settle() { return {}; }
    // How long what was played may wait for Settle, in milliseconds, or -1
    // when nothing waits: the relay waits for the players no longer.
    virtual int MillisecondsToSettle() const { return -1; }
    // Saves at once all that was played: the game ends. Returns the lines
    // to print.
    virtual std::vector<std::string> Finish() { return {}; }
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
// mate, a drawn position) stops the clock.
class CJudge {
public:
    // clock: the game's clock, or null for an untimed game.
    explicit CJudge(CMoveKeeper& moveKeeper, CRelayedClock* gameClock = nullptr);
    CJudge(const CJudge&) = delete;
    CJudge& operator=(const CJudge&) = delete;

    // Takes bytes that side sent, in any pieces, in relay order. Appends to
    // lines what to print, and to watched the frames (types 1 and 2, in the
    // game's framing) that spectators are to receive. The keeper settles
    // after each call. readAt: when the bytes were read (for the clock).
    void Take(int side, const unsigned char* bytes, size_t count, std::vector<std::string>& lines,
              std::vector<unsigned char>& watched, Moment readAt = Moment(0));
    // Lets the running side's flag fall when its time is up at t, and
    // appends its announcement to lines.
    void CheckFlag(Moment t, std::vector<std::string>& lines);
    // The game is over at t: the clock stops, and a flag that fell by then
    // is announced.
    void StopClock(Moment t, std::vector<std::string>& lines);
    // The game's clock, or null.
    CRelayedClock* Clock() const { return clock; }
    // False once a frame it cannot read has ended judging.
    bool Judging() const { return judging; }
    // The keeper's: how long the relay may wait before Settle (-1: for
    // ever); Settle and Finish append the keeper's lines to lines.
    int MillisecondsToSettle() const { return keeper.MillisecondsToSettle(); }
    void Settle(std::vector<std::string>& lines);
    void Finish(std::vector<std::string>& lines);

private:
    void Judge(int side, const CFrameReader& frame, std::vector<std::string>& lines,
               std::vector<unsigned char>& watched, uint64_t end, Moment readAt);
    // The move m that side sent, its frame ending at byte end of its
    // stream, read at readAt: timed, then played.
    void PlayMove(int side, const CMove& m, uint64_t end, Moment readAt,
                  std::vector<std::string>& lines);
    void FlagFell(int flagged, std::vector<std::string>& lines);
    void StopJudging(const std::string& why, std::vector<std::string>& lines);

    CMoveKeeper& keeper;
    CRelayedClock* clock;
    uint64_t taken[2] = {0, 0};  // the bytes of each side's stream taken so far
    // Each side's frames, of which the payload bytes a message uses are kept.
    CFrameReader readers[2] = {CFrameReader(MAX_USED_PAYLOAD), CFrameReader(MAX_USED_PAYLOAD)};
    int32_t sentKind[2];  // the last kind each side set on its receiver's board
    int32_t watchedKind;  // the kind the spectators' board holds
    bool judging = true;
};

#endif
