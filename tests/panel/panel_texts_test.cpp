// What the panel shows after each feed: every text of its parts, from the
// events as a referee sends them.
#include "panel/panel_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/panel/panel_feed.h"

namespace {

using Events = std::vector<CEvent>;
using Time = CPanelModel::Time;

// Joins groups of events into one list, so that a table row can put the moves from Moves() between
// single events written in braces.
Events Join(std::initializer_list<Events> parts)
{
    Events all;
    for (const Events& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Takes the game by value and returns the changed copy, so a row can alter one field of
// TwoPlayers() inside an expression. The change is a plain function pointer, so a lambda passed
// here cannot capture anything.
CGameEvent With(CGameEvent game, void (*change)(CGameEvent&))
{
    change(game);
    return game;
}

// Built before main by calling into panel_feed.cpp, which reads INITIAL_FEN. That works because
// INITIAL_FEN is a pointer to a literal, set before any such initializer runs; as a std::string it
// would depend on the order in which the two files are initialized.
const Events FOOLS_MATE = Moves({"f3", "e5", "g4", "Qh4#"});
// A joined event with no figures, which is enough here since the games in these tests have no time
// control.
const CJoinedEvent JOINED;

// Every text of the panel at once.
struct CShown {
    // The order of these members matters: Shown and the rows of the table fill them by position,
    // and since all are strings, two swapped texts would still compile.
    std::string title, white, black, turn, banner, connection, spectators, record;
};

// GoogleTest finds this operator in the type's own namespace and prints both sides of a failed
// comparison with it. The brackets make an empty text visible.
std::ostream& operator<<(std::ostream& out, const CShown& s)
{
    return out << "title [" << s.title << "] white [" << s.white << "] black [" << s.black
               << "] turn [" << s.turn << "] banner [" << s.banner << "] connection ["
               << s.connection << "] spectators [" << s.spectators << "] record [" << s.record
               << "]";
}

// EXPECT_EQ compares whole panels with this. A text added to CShown must be added here too, or a
// difference in it would pass unnoticed.
bool operator==(const CShown& a, const CShown& b)
{
    return a.title == b.title && a.white == b.white && a.black == b.black && a.turn == b.turn
           && a.banner == b.banner && a.connection == b.connection && a.spectators == b.spectators
           && a.record == b.record;
}

CShown Shown(const CPanelModel& model)
{
    // The texts are asked of the model alone, without a time, so the clocks' descriptions, which
    // change as time passes, have no place here.
    return {TitleText(model),
            PlayerText(model, ESide::kWhite),
            PlayerText(model, ESide::kBlack),
            TurnText(model),
            BannerText(model),
            ConnectionText(model),
            SpectatorsText(model),
            RecordText(model)};
}

// The panel of a feed from 192.168.1.20 port 4002 in state feed, after
// events; every event must be taken.
CShown After(const Events& events, EFeed feed = EFeed::kOpen)
{
    CPanelModel model("192.168.1.20", 4002);
    // One fixed time serves for every call, since nothing compared here depends on time passing.
    const Time now{};
    // The feed is open while the events are applied, as it would be when they arrive, and only
    // then goes to the state the row asks for. The row for connecting thus sets an open feed back
    // to connecting, with no event between.
    model.SetFeed(EFeed::kOpen, now);
    // A refused event is reported with EXPECT_EQ and the rest still run: ASSERT_EQ returns from
    // the function without a value, so it cannot be used in one that returns a CShown.
    for (const CEvent& event : events)
        EXPECT_EQ("", model.Apply(event, now));
    model.SetFeed(feed, now, feed == EFeed::kFailed ? "Connection refused" : "");
    return Shown(model);
}

// The path is the record TwoPlayers() gives, so the two must change together.
const std::string KEPT = "Kept in /home/ann/games/a.pgn";
// The address and port 4000 come from the game event, where black is to connect. The texts about
// the feed itself name port 4002, which After gives the model.
const std::string WAITING =
    "Waiting for black: on the other computer run velmora client 192.168.1.20 4000";

// Each row replays a feed from its start on a model of its own and compares all eight texts, so a
// row also proves that the texts it is not about stay as they were. Rows that differ by one event
// show what that event does: the threefold claim is on the banner, and is gone after one more
// move.
TEST(PanelTexts, EachFeedShowsWhatItTells)
{
    const struct {
        // Names the row in a failure's message; the test does not use it otherwise.
        const char* what;
        Events events;
        EFeed feed;
        CShown shown;
    } cases[] = {
        {"connecting",
         {},
         EFeed::kConnecting,
         {"Velmora", "White", "Black", "", "", "Connecting to 192.168.1.20 port 4002…", "", ""}},
        {"given up",
         {},
         EFeed::kFailed,
         {"Velmora", "White", "Black", "", "",
          "No game at 192.168.1.20 port 4002: Connection refused", "", ""}},
        {"connected, before the game",
         {},
         EFeed::kOpen,
         {"Velmora", "White", "Black", "", "",
          "Connected to 192.168.1.20 port 4002: waiting for the game", "", ""}},
        {"the feed ended before the game",
         {},
         EFeed::kEnded,
         {"Velmora", "White", "Black", "", "", "The feed ended before the game began", "", ""}},
        {"waiting for black",
         {TwoPlayers()},
         EFeed::kOpen,
         {"Velmora — Ann vs Bob", "White: Ann", "Black: Bob", "", "", WAITING, "No spectators",
          KEPT}},
        {"waiting for black, two addresses",
         {With(TwoPlayers(), [](CGameEvent& g) { g.addresses.push_back("10.0.0.7"); })},
         EFeed::kOpen,
         {"Velmora — Ann vs Bob", "White: Ann", "Black: Bob", "", "",
          WAITING + "\nor velmora client 10.0.0.7 4000", "No spectators", KEPT}},
        {"waiting for black, no address but loopback",
         {With(TwoPlayers(), [](CGameEvent& g) { g.addresses.clear(); })},
         EFeed::kOpen,
         {"Velmora — Ann vs Bob", "White: Ann", "Black: Bob", "", "",
          "Waiting for black: this computer has no network address; on this computer run "
          "velmora client 127.0.0.1 4000",
          "No spectators", KEPT}},
        {"black has joined: the connection line goes",
         {TwoPlayers(), JOINED},
         EFeed::kOpen,
         {"Velmora — Ann vs Bob", "White: Ann", "Black: Bob", "White to move", "", "",
          "No spectators", KEPT}},
        {"black joins again after a connection that ended before black played",
         {TwoPlayers(), JOINED, Move(1, "e4"),
          CNoticeEvent{"A connection on the client port ended before black played; waiting for "
                       "black."},
          JOINED},
         EFeed::kOpen,
         {"Velmora — Ann vs Bob", "White: Ann", "Black: Bob", "Black to move", "", "",
          "No spectators", KEPT}},
        {"players named as their sides, no spectator port, no record",
         {With(TwoPlayers(),
               [](CGameEvent& g) {
                   // A name equal to its side is shown once, as "White" and not "White: White",
                   // while the title still names both players.
                   g.white = "White";
                   g.black = "Black";
                   // With no port for spectators their text is empty, which differs from "No
                   // spectators", shown when there is a port but nobody watches.
                   g.watchPort.reset();
                   // A game without a record says "Not recorded" where the path would stand.
                   g.record.reset();
               }),
          JOINED, Move(1, "e4")},
         EFeed::kOpen,
         {"Velmora — White vs Black", "White", "Black", "Black to move", "", "", "",
          "Not recorded"}},
        {"against the computer, which plays black",
         {With(TwoPlayers(),
               [](CGameEvent& g) {
                   // The title takes the bare name; the player's own line adds "(the computer)" to
                   // it.
                   g.black = "Stockfish";
                   // Black is the computer, so nobody has to be told an address: until the joined
                   // event comes, the connection line waits for the computer and leaves out the
                   // command to run.
                   g.computer = ESide::kBlack;
               })},
         EFeed::kOpen,
         {"Velmora — Ann vs Stockfish", "White: Ann", "Black: Stockfish (the computer)", "", "",
          "Waiting for the computer", "No spectators", KEPT}},
        {"the computer thinks",
         Join({{With(TwoPlayers(), [](CGameEvent& g) { g.computer = ESide::kBlack; }), JOINED},
               Moves({"e4"})}),
         EFeed::kOpen,
         {"Velmora — Ann vs Bob", "White: Ann", "Black: Bob (the computer)",
          "Black to move: the computer is thinking", "", "", "No spectators", KEPT}},
        {"the computer plays white and thinks first",
         {With(TwoPlayers(), [](CGameEvent& g) { g.computer = ESide::kWhite; }), JOINED},
         EFeed::kOpen,
         {"Velmora — Ann vs Bob", "White: Ann (the computer)", "Black: Bob",
          "White to move: the computer is thinking", "", "", "No spectators", KEPT}},
        {"a checkmate",
         Join({{TwoPlayers(), JOINED},
               FOOLS_MATE,
               {Ending(EEndingKind::kCheckmate, EResult::kBlackWins)}}),
         EFeed::kOpen,
         {"Velmora — black wins", "White: Ann", "Black: Bob", "", "Checkmate — black wins", "",
          "No spectators", KEPT}},
        {"the result stands after forced moves and a later ending",
         Join({{TwoPlayers(), JOINED},
               FOOLS_MATE,
               {Ending(EEndingKind::kCheckmate, EResult::kBlackWins), Refused(5, "e1e8"),
                Ending(EEndingKind::kInsufficientMaterial, EResult::kDraw)}}),
         EFeed::kOpen,
         {"Velmora — black wins", "White: Ann", "Black: Bob", "", "Checkmate — black wins", "",
          "No spectators", KEPT}},
        {"a claimable draw",
         Join({{TwoPlayers(), JOINED},
               Moves({"Nf3", "Nf6", "Ng1", "Ng8", "Nf3", "Nf6", "Ng1", "Ng8"}),
               {Ending(EEndingKind::kThreefold, std::nullopt)}}),
         EFeed::kOpen,
         {"Velmora — Ann vs Bob", "White: Ann", "Black: Bob", "White to move",
          "Threefold repetition: a draw may be claimed", "", "No spectators", KEPT}},
        {"the claim goes with the next move",
         Join({{TwoPlayers(), JOINED},
               Moves({"Nf3", "Nf6", "Ng1", "Ng8", "Nf3", "Nf6", "Ng1", "Ng8"}),
               {Ending(EEndingKind::kThreefold, std::nullopt), Move(9, "e4")}}),
         EFeed::kOpen,
         {"Velmora — Ann vs Bob", "White: Ann", "Black: Bob", "Black to move", "", "",
          "No spectators", KEPT}},
        {"a position no longer chess stands, and turns still pass",
         Join({{TwoPlayers(), JOINED},
               {Refused(1, "e1e8"), Ending(EEndingKind::kNoLongerChess, std::nullopt),
                Move(2, "e5")}}),
         EFeed::kOpen,
         {"Velmora — Ann vs Bob", "White: Ann", "Black: Bob", "White to move",
          "No longer chess: no ending is judged from here on", "", "No spectators", KEPT}},
        {"a flag",
         {TwoPlayers(), JOINED, Ending(EEndingKind::kFlag, EResult::kBlackWins, ESide::kWhite)},
         EFeed::kOpen,
         {"Velmora — black wins", "White: Ann", "Black: Bob", "", "White's time is up — black wins",
          "", "No spectators", KEPT}},
        {"black has left",
         Join({{TwoPlayers(), JOINED},
               Moves({"e4"}),
               {CLeftEvent{ESide::kBlack, "black has left."}}}),
         EFeed::kEnded,
         {"Velmora — Ann vs Bob", "White: Ann", "Black: Bob", "", "", "black has left the game",
          "No spectators", KEPT}},
        {"the feed ended in the game",
         Join({{TwoPlayers(), JOINED}, Moves({"e4"})}),
         EFeed::kEnded,
         {"Velmora — Ann vs Bob", "White: Ann", "Black: Bob", "", "", "The game's feed has ended",
          "No spectators", KEPT}},
        {"spectators come and go",
         {TwoPlayers(), CSpectatorsEvent{1, "t"}, CSpectatorsEvent{2, "t"}},
         EFeed::kOpen,
         {"Velmora — Ann vs Bob", "White: Ann", "Black: Bob", "", "", WAITING, "2 spectators",
          KEPT}},
        {"one spectator",
         {TwoPlayers(), CSpectatorsEvent{3, "t"}, CSpectatorsEvent{1, "t"}},
         EFeed::kOpen,
         {"Velmora — Ann vs Bob", "White: Ann", "Black: Bob", "", "", WAITING, "1 spectator",
          KEPT}},
        {"the record can no longer be written",
         {TwoPlayers(), CRecordEvent{"/home/ann/games/a.pgn",
                                     std::string("No space left on device"), std::string("t")}},
         EFeed::kOpen,
         {"Velmora — Ann vs Bob", "White: Ann", "Black: Bob", "", "", WAITING, "No spectators",
          "The record /home/ann/games/a.pgn can no longer be written: No space left on device"}},
        {"the record named after the game",
         {TwoPlayers(), CRecordEvent{"/tmp/b.pgn", std::nullopt, std::nullopt}},
         EFeed::kOpen,
         {"Velmora — Ann vs Bob", "White: Ann", "Black: Bob", "", "", WAITING, "No spectators",
          "Kept in /tmp/b.pgn"}},
        {"a notice shows nothing",
         {TwoPlayers(), JOINED, CNoticeEvent{"A spectator was refused."}},
         EFeed::kOpen,
         {"Velmora — Ann vs Bob", "White: Ann", "Black: Bob", "White to move", "", "",
          "No spectators", KEPT}},
    };
    // The expected panel comes first, as in the other tests here, and the label tells which row
    // failed.
    for (const auto& c : cases)
        EXPECT_EQ(c.shown, After(c.events, c.feed)) << c.what;
}

// Every kind of ending has a banner of its own, and the ones that decide
// give the title its result.
TEST(PanelTexts, EachEndingHasItsBannerAndResult)
{
    // The kind picks the banner's wording, and the result, where there is one, replaces the
    // players' names in the title. An ending without a result leaves the names: fifty moves may be
    // claimed, while seventy-five end the game as drawn.
    const struct {
        // The side matters for a flag, where it is the one whose time is up and not the winner. A
        // flag may also draw, so the banner takes its second half from the result and not from the
        // side.
        CEndingEvent ending;
        const char* banner;
        const char* title;
    } cases[] = {
        {Ending(EEndingKind::kCheckmate, EResult::kWhiteWins), "Checkmate — white wins",
         "Velmora — white wins"},
        {Ending(EEndingKind::kCheckmate, EResult::kBlackWins), "Checkmate — black wins",
         "Velmora — black wins"},
        {Ending(EEndingKind::kStalemate, EResult::kDraw), "Stalemate — the game is drawn",
         "Velmora — drawn"},
        {Ending(EEndingKind::kInsufficientMaterial, EResult::kDraw), "Draw: insufficient material",
         "Velmora — drawn"},
        {Ending(EEndingKind::kFiftyMoves, std::nullopt), "Fifty-move rule: a draw may be claimed",
         "Velmora — Ann vs Bob"},
        {Ending(EEndingKind::kSeventyFiveMoves, EResult::kDraw),
         "Draw: seventy-five moves without a capture or a pawn move", "Velmora — drawn"},
        {Ending(EEndingKind::kThreefold, std::nullopt),
         "Threefold repetition: a draw may be claimed", "Velmora — Ann vs Bob"},
        {Ending(EEndingKind::kFivefold, EResult::kDraw), "Draw: fivefold repetition",
         "Velmora — drawn"},
        {Ending(EEndingKind::kNoLongerChess, std::nullopt),
         "No longer chess: no ending is judged from here on", "Velmora — Ann vs Bob"},
        {Ending(EEndingKind::kSheetFull, std::nullopt),
         "Scoresheet full: no ending is judged from here on", "Velmora — Ann vs Bob"},
        {Ending(EEndingKind::kFlag, EResult::kBlackWins, ESide::kWhite),
         "White's time is up — black wins", "Velmora — black wins"},
        {Ending(EEndingKind::kFlag, EResult::kWhiteWins, ESide::kBlack),
         "Black's time is up — white wins", "Velmora — white wins"},
        {Ending(EEndingKind::kFlag, EResult::kDraw, ESide::kWhite),
         "White's time is up — the game is drawn", "Velmora — drawn"},
        {Ending(EEndingKind::kFlag, EResult::kDraw, ESide::kBlack),
         "Black's time is up — the game is drawn", "Velmora — drawn"},
    };
    for (const auto& c : cases) {
        // The ending follows white's first move, so black would be next. This gives the turn text
        // a known value, "Black to move", for endings that leave the game undecided.
        const CShown shown = After({TwoPlayers(), JOINED, Move(1, "e4"), c.ending});
        EXPECT_EQ(c.banner, shown.banner) << c.banner;
        // The title is checked apart from the banner, as several kinds share one: stalemate and
        // fivefold repetition both give "Velmora — drawn".
        EXPECT_EQ(c.title, shown.title) << c.banner;
        // Whose move it is goes once the game has its result.
        EXPECT_EQ(c.ending.result ? "" : "Black to move", shown.turn) << c.banner;
    }
}

// Events that do not come as a feed sends them are refused, saying why,
// and change nothing.
TEST(PanelModel, EventsOutOfTheFeedsOrderAreRefused)
{
    // The moves' rows cover a ply too far ahead, one repeated and one skipped. The last joined
    // event is refused because black has already played ply 2; a second one after ply 1 alone is
    // taken, as the table of feeds above shows.
    const struct {
        // These must all be taken, so that the refusal can come from the event under test alone.
        // Moves need no joined event before them.
        Events before;
        CEvent event;
        const char* error;
    } cases[] = {
        {{}, Move(1, "e4"), "a move event before the game event"},
        {{}, JOINED, "a joined event before the game event"},
        {{}, CSpectatorsEvent{1, "t"}, "a spectators event before the game event"},
        {{TwoPlayers()}, TwoPlayers(), "a second game event"},
        {{TwoPlayers()}, Move(2, "e5"), "a move of ply 2 where ply 1 was due"},
        {{TwoPlayers(), Move(1, "e4")}, Move(1, "e4"), "a move of ply 1 where ply 2 was due"},
        {{TwoPlayers(), Move(1, "e4")}, Move(3, "Nf3"), "a move of ply 3 where ply 2 was due"},
        {{TwoPlayers(), JOINED, Move(1, "e4"), Move(2, "e5")}, JOINED, "black joined twice"},
        {{TwoPlayers()},
         CClockEvent{{1000, 1000}, ESide::kWhite},
         "a clock event in a game without a time control"},
    };
    // Each case has a model of its own, so what one case applies cannot reach the next.
    for (const auto& c : cases) {
        CPanelModel model("h", 1);
        model.SetFeed(EFeed::kOpen, Time{});
        // An assertion fits here, unlike in After, since a test's body returns nothing. If the
        // model did not take these events, the comparison with its state afterwards would prove
        // nothing.
        for (const CEvent& event : c.before)
            ASSERT_EQ("", model.Apply(event, Time{}));
        // The state is taken just before the refused event, so the comparison below needs no
        // expected texts written out for each case.
        const CShown before = Shown(model);
        const int plies = model.Plies();
        // Apply must run before the two checks that follow, which look for any trace the refused
        // event left.
        EXPECT_EQ(c.error, model.Apply(c.event, Time{}));
        EXPECT_EQ(before, Shown(model)) << c.error;
        // The texts hold no count of plies, so it is compared separately. A refused move that was
        // counted all the same would make the model expect the wrong ply next.
        EXPECT_EQ(plies, model.Plies()) << c.error;
    }
}

// A failure's report (the launcher's lines): shown as given, a line at a
// time, the last ones kept, each made printable and cut at a character's
// start.
TEST(PanelTexts, AFailuresReportIsItsLastLinesMadePrintable)
{
    CPanelModel model("h", 1);
    // With no line added the text is empty, so a caller can tell that there is no report to show.
    EXPECT_EQ(FailureText(model), "");
    model.AddFailureLine("computer: No chess engine found: tried /nonexistent/engine.");
    // The line holds a real escape byte. It must come out as the four characters \x1b, so that it
    // no longer starts a control sequence, while the printable "[2J" after it stays.
    model.AddFailureLine("velmora: the \x1b[2Jreferee failed");
    // The lines are joined by a line break, with none after the last.
    EXPECT_EQ(FailureText(model),
              "computer: No chess engine found: tried /nonexistent/engine.\n"
              "velmora: the \\x1b[2Jreferee failed");

    for (size_t i = 0; i < CPanelModel::MOST_FAILURE_LINES + 5; ++i)
        model.AddFailureLine("line " + std::to_string(i));
    // The size is asserted and not merely expected, because front() on an empty list would be
    // undefined.
    ASSERT_EQ(model.FailureLines().size(), CPanelModel::MOST_FAILURE_LINES);
    EXPECT_EQ(model.FailureLines().front(), "line 5");

    // In UTF-8 the é takes two bytes, so after one x less than the limit its first byte is the
    // last that fits and its second falls outside. A cut by bytes alone would leave half a
    // character.
    const std::string longLine =
        std::string(CPanelModel::MOST_FAILURE_LINE_BYTES - 1, 'x') + "é" + std::string(50, 'y');
    model.AddFailureLine(longLine);
    // The é is dropped whole, together with everything after it, and the ellipsis marks the cut.
    // The ellipsis itself takes three bytes in UTF-8, so the kept line ends up two bytes over the
    // limit: the limit holds for the line's own text.
    EXPECT_EQ(model.FailureLines().back(),
              std::string(CPanelModel::MOST_FAILURE_LINE_BYTES - 1, 'x') + "…");
}

}  // namespace
