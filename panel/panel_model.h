#ifndef PANEL_PANEL_MODEL_H
#define PANEL_PANEL_MODEL_H

#include <cstddef>
#include <deque>
#include <optional>
#include <string>

#include "events/event.h"
#include "panel/game_clock.h"
#include "panel/move_list.h"

// Where the panel's feed stands.
enum class EFeed {
    kConnecting,  // not up yet: trying again
    kOpen,        // connected, the events coming
    kEnded,       // the referee closed it (or it broke): the last state stands
    kFailed,      // could not connect, given up
};

// The state a game panel shows, built from the events of the feed as they
// arrive, with the feed's own state beside it. It checks that the events
// come as a feed sends them (the game first, then each move the next ply)
// and ignores one that does not, saying why. What each part of the state
// reads as is in panel_texts.h.
class CPanelModel {
public:
    using Time = CGameClock::Time;

    // A panel of the feed from host's port, before it is connected.
    CPanelModel(std::string host, int port);

    // Applies the event, arrived at now. Returns an empty text, or what is
    // wrong with the event in the feed's order, which is then ignored.
    std::string Apply(const CEvent& event, Time now);

    // The feed's state; detail says why it failed (kFailed). A feed that
    // ends stops the running clock where it stands.
    void SetFeed(EFeed state, Time now, std::string detail = "");

    const std::string& Host() const { return host; }
    int Port() const { return port; }
    EFeed Feed() const { return feed; }
    const std::string& FeedDetail() const { return feedDetail; }

    // The game event, once it has come.
    const std::optional<CGameEvent>& Game() const { return game; }
    bool Joined() const { return joined; }
    const std::optional<ESide>& Left() const { return left; }
    const CMoveList& Moves() const { return moves; }
    // The ending that gave the game its result, the first one.
    const std::optional<CEndingEvent>& Decided() const { return decided; }
    // The ending that the banner shows: the deciding one, else one after
    // which no ending is judged, else a draw that may be claimed in the
    // position that stands.
    std::optional<CEndingEvent> Banner() const;
    // The moves received, listed or not.
    int Plies() const { return plies; }
    // The number of spectators, once told.
    const std::optional<int>& Spectators() const { return spectators; }
    // The record file, when one is kept, and why it can no longer be
    // written, when it cannot.
    const std::optional<std::string>& RecordPath() const { return recordPath; }
    const std::optional<std::string>& RecordError() const { return recordError; }
    // The launcher's report of a failure, one line at a time (what the
    // terminal would have shown): at most MOST_FAILURE_LINES are kept, the
    // last ones, each made printable and cut at MOST_FAILURE_LINE_BYTES.
    static constexpr size_t MOST_FAILURE_LINES = 20;
    static constexpr size_t MOST_FAILURE_LINE_BYTES = 1000;
    void AddFailureLine(const std::string& line);
    const std::deque<std::string>& FailureLines() const { return failureLines; }
    // True in a game with a time control.
    bool Timed() const { return game && game->timeControl; }
    const CGameClock& Clock() const { return clock; }

private:
    std::string ApplyGame(const CGameEvent& e, Time now);
    std::string ApplyMove(const CMoveEvent& e, Time now);

    std::string host;
    int port;
    EFeed feed = EFeed::kConnecting;
    std::string feedDetail;

    std::optional<CGameEvent> game;
    bool joined = false;
    std::optional<ESide> left;
    CMoveList moves;  // at most MAX_RECORDED_PLIES: later moves are not listed
    int plies = 0;    // the moves received, listed or not
    bool blackMoved = false;
    // The referee's clock has stopped for good (a flag, a decided game):
    // the moves that follow run no clock.
    bool clockStopped = false;
    std::optional<CEndingEvent> decided;
    std::optional<CEndingEvent> lasting;
    std::optional<CEndingEvent> claim;
    int claimPly = 0;  // the ply after which claim was announced
    std::optional<int> spectators;
    std::optional<std::string> recordPath;
    std::optional<std::string> recordError;
    CGameClock clock;
    std::deque<std::string> failureLines;
};

#endif
