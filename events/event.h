#ifndef EVENTS_EVENT_H
#define EVENTS_EVENT_H

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// The events of a game as the referee publishes them to its views, one
// JSON object a line (doc/events.md): each type below is one "type" of
// the feed, its members the object's members.

enum class ESide { kWhite, kBlack };

// The other side.
ESide Opponent(ESide side);

// The result an ending gives the game.
enum class EResult {
    kWhiteWins,  // "1-0"
    kBlackWins,  // "0-1"
    kDraw,       // "1/2-1/2"
};

// What brings an ending about.
enum class EEndingKind {
    kCheckmate,
    kStalemate,
    kInsufficientMaterial,
    kFiftyMoves,        // a draw that may be claimed
    kSeventyFiveMoves,  // drawn
    kThreefold,         // a draw that may be claimed
    kFivefold,          // drawn
    kNoLongerChess,     // no ending is judged from here on
    kSheetFull,         // the scoresheet is full: no ending is judged from here on
    kFlag,              // a side's time is up
};

// The times left on both clocks, in milliseconds.
struct CClockTimes {
    int64_t whiteMs = 0;
    int64_t blackMs = 0;
};

// A time control as the feed gives it: "5+3" is 300000 ms and 3000 ms
// added after each move (game/time_control.h reads and writes the text).
struct CEventTimeControl {
    std::string text;
    int64_t baseMs = 0;
    int64_t incrementMs = 0;
};

// Always the first event of a feed, once.
struct CGameEvent {
    int version = 1;
    std::string white = "White";
    std::string black = "Black";
    std::optional<ESide> computer;      // the side the computer plays, if any
    std::string start;                  // local time, ISO 8601 with the offset
    std::optional<std::string> record;  // the record file's path, if one is kept
    std::optional<CEventTimeControl> timeControl;
    int port = 0;                        // the port black joins on
    std::vector<std::string> addresses;  // this machine's IPv4 addresses, loopback left out
    std::optional<int> watchPort;        // the spectator port, if any
    std::string fen;                     // the position the game starts from
};

// Black has joined (white's clock then runs).
struct CJoinedEvent {
    ESide side = ESide::kBlack;
    std::optional<CClockTimes> times;  // with a time control
    std::optional<std::string> text;   // the scoresheet's line: "Black has joined from ..."
};

// A move as the referee relays it.
struct CMoveEvent {
    int ply = 1;                       // 1 for white's first move, then one more each move
    ESide side = ESide::kWhite;        // the side that sent it
    std::string text;                  // the scoresheet's line: "1. e4", "13. e1e8 (forced: ...)"
    std::optional<std::string> san;    // none for a move the rules refuse
    std::string uci;                   // "e2e4", "e7e8n"
    std::string fen;                   // the position the receiving window shows after it
    std::optional<CClockTimes> times;  // with a time control: the times left after it
};

// An ending, right after the move that brings it about.
struct CEndingEvent {
    EEndingKind kind = EEndingKind::kCheckmate;
    std::string text;               // the scoresheet's line: "Checkmate: black wins."
    std::optional<EResult> result;  // none for a draw that may be claimed
    std::optional<ESide> side;      // for a flag: the side whose time is up
};

// The clocks now: sent to a view after the history it joins with, and when
// a clock stops.
struct CClockEvent {
    CClockTimes times;
    std::optional<ESide> running;  // the clock that runs, if any
};

// A side has left: the game is over.
struct CLeftEvent {
    ESide side = ESide::kWhite;
    std::string text;
};

// The number of spectators, each time one joins or leaves.
struct CSpectatorsEvent {
    int count = 0;
    std::string text;
};

// The record file: kept, or no longer written (error and text then say why).
struct CRecordEvent {
    std::string path;
    std::optional<std::string> error;
    std::optional<std::string> text;
};

// Any other line of the scoresheet.
struct CNoticeEvent {
    std::string text;
};

using CEvent = std::variant<CGameEvent, CJoinedEvent, CMoveEvent, CEndingEvent, CClockEvent,
                            CLeftEvent, CSpectatorsEvent, CRecordEvent, CNoticeEvent>;

// Equal events: every member equal.
bool operator==(const CClockTimes& a, const CClockTimes& b);
bool operator==(const CEventTimeControl& a, const CEventTimeControl& b);
bool operator==(const CGameEvent& a, const CGameEvent& b);
bool operator==(const CJoinedEvent& a, const CJoinedEvent& b);
bool operator==(const CMoveEvent& a, const CMoveEvent& b);
bool operator==(const CEndingEvent& a, const CEndingEvent& b);
bool operator==(const CClockEvent& a, const CClockEvent& b);
bool operator==(const CLeftEvent& a, const CLeftEvent& b);
bool operator==(const CSpectatorsEvent& a, const CSpectatorsEvent& b);
bool operator==(const CRecordEvent& a, const CRecordEvent& b);
bool operator==(const CNoticeEvent& a, const CNoticeEvent& b);

// The scoresheet's line an event carries, or none: the terminal's
// scoresheet is these lines, printed one a line.
std::optional<std::string> ScoresheetLine(const CEvent& event);

#endif
