#ifndef GAME_CHESS_CLOCK_H
#define GAME_CHESS_CLOCK_H

#include <chrono>
#include <cstdint>
#include <optional>

#include "chess/board.h"
#include "game/time_control.h"
#include "game/time_source.h"

// What the clock made of a move that reached the referee.
enum class EClockMove {
    kTimed,       // the side to move moved: its time stopped, its increment was added
    kOutOfTurn,   // the other side sent it: nobody gains time, the turn passes to the sender
    kFlagFell,    // the time of the side to move was up when it came: that flag fell first
    kNotCounted,  // the clock had not started, or had stopped: nothing changed
};

// The arbiter's clock of a game between two programs that send each other
// their moves through the referee. The caller tells it when each move
// reaches the referee and when the referee has passed it on, at moments of
// one monotonic time source, and asks it at any moment how much time each
// side has left and when the running side's flag will fall.
//
// The game starts when black has joined: the side to move's time runs from
// then. A move of the side to move that reaches the referee stops its
// time, and its increment is added. The other side's time runs from the
// moment the referee has forwarded that move, so a side is not charged for
// the time its opponent's move takes to reach it. The clock does not judge
// moves: a move the rules refuse (forced) counts as any other.
//
// The turn passes with every move that is counted, as it does on the
// boards of the two programs, which carry out every move they receive. A
// program that sends a move when it is not its turn (a faulty or hostile
// one: the windows let a player move only on his turn) gains nothing by
// it: no increment, and the turn, with it the running time, passes to the
// sender, as it does on the board that receives the move. The time of the
// side to move ran until that move came, and is charged.
//
// A side's time runs from the moment every move that reached the referee
// has been forwarded: normally the one move of the other side; after a
// move that came before the one it answers was forwarded, the later one.
//
// A side whose time is up has lost on time (or drawn, see flag_fall.h):
// its flag falls at FlagFallAt(), which CheckFlag finds at that moment, or
// a late move finds on coming. The clock then stops, for good.
//
// Times are kept in microseconds; the clock allocates nothing and has no
// thread: it is only arithmetic on the moments it is given.
class CChessClock {
public:
    // The most time a side can have: increments stop adding up beyond it,
    // far beyond any game's, so that a flood of moves cannot overflow it.
    static constexpr std::chrono::hours MAX_TIME_LEFT{24 * 366};

    // Both sides with the time control's base; not started.
    explicit CChessClock(const CTimeControl& control);

    // Black has joined at t: the time of side, the side to move in the
    // position the game starts from (white, unless one was set up), runs
    // from t. Moves that reached the referee before are to be reported after
    // the start, as reaching it at t. Once only: a start after the first, or
    // after a stop, changes nothing.
    void Start(int side, Moment t);

    // A move that side (white or black) sent has reached the referee at t.
    EClockMove MoveReceived(int side, Moment t);
    // The referee has forwarded, at t, the oldest move side sent that it had
    // not forwarded yet. A forward of no move counted changes nothing.
    void MoveForwarded(int side, Moment t);

    // Lets the running side's flag fall when its time is up by t: the clock
    // stops. Returns that side, or COLOUR_NONE when no flag falls now
    // (also when one fell before).
    int CheckFlag(Moment t);
    // Stops the clock at t for good (the game is over): the running side is
    // charged up to t. Returns the side whose flag fell by then, as
    // CheckFlag, or COLOUR_NONE.
    int Stop(Moment t);

    // The time side has left at t, never below none.
    Moment Left(int side, Moment t) const;
    // The same in whole milliseconds, truncated: the figure every program
    // that is told the times is given.
    int64_t LeftMs(int side, Moment t) const;

    // The side whose move the clock waits for.
    int Turn() const { return turn; }
    // The side whose time runs, or COLOUR_NONE: before the start, between a
    // move's arrival and its forward, once stopped.
    int Running() const { return state == EState::kRunning ? turn : COLOUR_NONE; }
    // When the running side's flag falls; none when no time runs.
    std::optional<Moment> FlagFallAt() const;
    // The side whose flag fell, or COLOUR_NONE.
    int Flagged() const { return flagged; }
    bool Started() const { return state != EState::kNotStarted; }
    bool Stopped() const { return state == EState::kStopped; }
    const CTimeControl& Control() const { return control; }

private:
    enum class EState {
        kNotStarted,
        kWaiting,  // a move has come; no time runs until every move has been forwarded
        kRunning,  // the time of the side to move runs from since
        kStopped,
    };

    // Charges the running side the time from since to t, or lets its flag
    // fall when its time is up by t; returns the side whose flag fell, or
    // COLOUR_NONE. The running time is over either way.
    int Charge(Moment t);

    CTimeControl control;
    Moment left[2];
    int turn = COLOUR_WHITE;
    EState state = EState::kNotStarted;
    Moment since{0};                  // when the running time started
    int64_t unforwarded[2] = {0, 0};  // moves of each side counted and not yet forwarded
    int flagged = COLOUR_NONE;
};

#endif
