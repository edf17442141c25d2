// The events feed of a relayed game, read back with the events reader: what
// a view receives for each kind of move and ending, that a late view gets
// the history, that a view that does not read is cut off while the players
// go on, the bound on views, and that the terminal's lines are the feed's
// texts.
#include "programs/referee/views.h"

#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "events/event_line.h"
#include "events/event_names.h"
#include "events/event_reader.h"
#include "events/line_splitter.h"
#include "tests/referee/relay_game.h"

namespace {

using Lines = std::vector<std::string>;

// The whole feed of a view: every line read into its event, until the
// feed ends. A line the reader refuses fails the test.
std::vector<CEvent> ReadFeed(int view)
{
    std::vector<CEvent> events;
    CLineSplitter splitter(MAX_EVENT_LINE);
    for (;;) {
        const Bytes got = ReadExactly(view, 65536, 10000);
        if (got.empty())
            break;
        splitter.Take(reinterpret_cast<const char*>(got.data()), got.size(),
                      [&](CLineSplitter::EPiece piece, std::string_view line) {
                          ASSERT_EQ(CLineSplitter::EPiece::kLine, piece);
                          CEvent event;
                          CEventError error;
                          ASSERT_TRUE(ReadEventLine(line, event, error))
                              << error.text << ": " << line;
                          events.push_back(event);
                      });
        if (got.size() < 65536)
            continue;
    }
    EXPECT_FALSE(splitter.InsideLine()) << "the feed ends after a whole line";
    return events;
}

// The scoresheet's lines that the events carry, in order.
Lines TextsOf(const std::vector<CEvent>& events)
{
    Lines texts;
    for (const CEvent& event : events) {
        if (const std::optional<std::string> line = ScoresheetLine(event))
            texts.push_back(*line);
    }
    return texts;
}

// Sends bytes from side and waits until the other side has them all.
void Send(CRelayGame& game, int side, const Bytes& bytes)
{
    SendAll(side == SIDE_WHITE ? game.white : game.black, bytes);
    ASSERT_EQ(bytes, ReadExactly(side == SIDE_WHITE ? game.black : game.white, bytes.size()));
}

CMoveEvent MoveOf(int ply, ESide side, const std::string& text, std::optional<std::string> san,
                  const std::string& uci, const std::string& fen = "")
{
    return CMoveEvent{ply, side, text, std::move(san), uci, fen, std::nullopt};
}

// The line black's joining is announced with.
const std::string JOINED =
    EventLine(CJoinedEvent{ESide::kBlack, std::nullopt, "Black has joined from 127.0.0.1."});

// Black joins; returns once view has the event. (A frame of white's that
// reaches the relay with black's connection is announced before it.)
void JoinBlack(CRelayGame& game, int view)
{
    game.JoinBlack();
    ASSERT_EQ(Bytes(JOINED.begin(), JOINED.end()), ReadExactly(view, JOINED.size()));
}

const ESide W = ESide::kWhite;
const ESide B = ESide::kBlack;
const std::nullopt_t NO_SAN = std::nullopt;

// What the feed says of a game between the first and the last events: the
// moves (the fen compared only where the case gives one) and the endings.
TEST(Feed, EachMoveAndEndingIsAnEventWithTheScoresheetsLine)
{
    const struct {
        const char* what;
        std::vector<std::pair<int, Bytes>> sent;
        std::vector<CEvent> expected;  // after joined, before left
    } cases[] = {
        {"a mate",
         {{SIDE_WHITE, Move("f2", "f3")},
          {SIDE_BLACK, Move("e7", "e5")},
          {SIDE_WHITE, Move("g2", "g4")},
          {SIDE_BLACK, Move("d8", "h4")}},
         {MoveOf(1, W, "1. f3", "f3", "f2f3"), MoveOf(2, B, "1... e5", "e5", "e7e5"),
          MoveOf(3, W, "2. g4", "g4", "g2g4"),
          MoveOf(4, B, "2... Qh4#", "Qh4#", "d8h4",
                 "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3"),
          CEndingEvent{EEndingKind::kCheckmate, "Checkmate: black wins.", EResult::kBlackWins,
                       std::nullopt}}},
        {"a draw that may be claimed",
         {{SIDE_WHITE, Move("g1", "f3")},
          {SIDE_BLACK, Move("g8", "f6")},
          {SIDE_WHITE, Move("f3", "g1")},
          {SIDE_BLACK, Move("f6", "g8")},
          {SIDE_WHITE, Move("g1", "f3")},
          {SIDE_BLACK, Move("g8", "f6")},
          {SIDE_WHITE, Move("f3", "g1")},
          {SIDE_BLACK, Move("f6", "g8")}},
         {MoveOf(1, W, "1. Nf3", "Nf3", "g1f3"), MoveOf(2, B, "1... Nf6", "Nf6", "g8f6"),
          MoveOf(3, W, "2. Ng1", "Ng1", "f3g1"), MoveOf(4, B, "2... Ng8", "Ng8", "f6g8"),
          MoveOf(5, W, "3. Nf3", "Nf3", "g1f3"), MoveOf(6, B, "3... Nf6", "Nf6", "g8f6"),
          MoveOf(7, W, "4. Ng1", "Ng1", "f3g1"),
          MoveOf(8, B, "4... Ng8", "Ng8", "f6g8",
                 "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 8 5"),
          CEndingEvent{EEndingKind::kThreefold, "Threefold repetition: a draw may be claimed.",
                       std::nullopt, std::nullopt}}},
        {"a forced move",
         {{SIDE_WHITE, Move("e2", "e5")}, {SIDE_BLACK, Move("e7", "e6")}},
         {MoveOf(1, W, "1. e2e5 (forced: not a legal move)", NO_SAN, "e2e5",
                 "rnbqkbnr/pppppppp/8/4P3/8/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1"),
          MoveOf(2, B, "1... e6", "e6", "e7e6")}},
        {"a move out of turn",
         {{SIDE_BLACK, Move("f2", "f3")}, {SIDE_BLACK, Move("e7", "e5")}},
         {MoveOf(1, B, "1. f2f3 (out of turn: sent by black)", NO_SAN, "f2f3",
                 "rnbqkbnr/pppppppp/8/8/8/5P2/PPPPP1PP/RNBQKBNR b KQkq - 0 1"),
          MoveOf(2, B, "1... e5", "e5", "e7e5")}},
        {"a promotion",
         {{SIDE_WHITE, Move("a2", "a4")},
          {SIDE_BLACK, Move("b7", "b5")},
          {SIDE_WHITE, Move("a4", "b5")},
          {SIDE_BLACK, Move("a7", "a6")},
          {SIDE_WHITE, Move("b5", "a6")},
          {SIDE_BLACK, Move("c8", "b7")},
          {SIDE_WHITE, Move("a6", "b7")},
          {SIDE_BLACK, Move("b8", "c6")},
          {SIDE_WHITE, Kind(KIND_KNIGHT) + Move("b7", "a8")}},
         {MoveOf(1, W, "1. a4", "a4", "a2a4"), MoveOf(2, B, "1... b5", "b5", "b7b5"),
          MoveOf(3, W, "2. axb5", "axb5", "a4b5"), MoveOf(4, B, "2... a6", "a6", "a7a6"),
          MoveOf(5, W, "3. bxa6", "bxa6", "b5a6"), MoveOf(6, B, "3... Bb7", "Bb7", "c8b7"),
          MoveOf(7, W, "4. axb7", "axb7", "a6b7"), MoveOf(8, B, "4... Nc6", "Nc6", "b8c6"),
          MoveOf(9, W, "5. bxa8=N", "bxa8=N", "b7a8n",
                 "N2qkbnr/2pppppp/2n5/8/8/8/1PPPPPPP/RNBQKBNR b KQk - 0 5")}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        CRelayGame game(false, CSeats(), 0, true);
        const int view = game.View();
        JoinBlack(game, view);
        for (const auto& [side, bytes] : test.sent)
            Send(game, side, bytes);
        game.Leave(SIDE_BLACK);
        EXPECT_TRUE(SeesEnd(game.white));
        game.Leave(SIDE_WHITE);
        std::vector<CEvent> feed = ReadFeed(view);
        close(view);
        game.Finish();
        feed.insert(feed.begin(),
                    CJoinedEvent{B, std::nullopt, "Black has joined from 127.0.0.1."});

        ASSERT_EQ(test.expected.size() + 2, feed.size());
        EXPECT_EQ((CLeftEvent{B, "black has left."}), std::get<CLeftEvent>(feed.back()))
            << "left last, and the feed ends after it";
        for (size_t i = 0; i < test.expected.size(); ++i) {
            CEvent got = feed[i + 1];
            const auto* expectedMove = std::get_if<CMoveEvent>(&test.expected[i]);
            auto* gotMove = std::get_if<CMoveEvent>(&got);
            if (expectedMove != nullptr && gotMove != nullptr && expectedMove->fen.empty())
                gotMove->fen = "";  // compared where the case gives it
            EXPECT_EQ(EventLine(test.expected[i]), EventLine(got)) << "event " << i + 1;
        }
        // The terminal's scoresheet is the feed's texts.
        EXPECT_EQ(TextsOf(feed), game.Lines());
    }
}

// A view that comes late gets every event since the start, in order, then
// the new ones: the same feed as one there from the start. What a view
// sends counts for nothing.
TEST(Feed, ALateViewGetsTheHistoryThenEachNewEvent)
{
    CRelayGame game(true, CSeats(), 0, true);
    const int early = game.View();
    JoinBlack(game, early);
    Send(game, SIDE_WHITE, Move("e2", "e4"));
    Send(game, SIDE_BLACK, Move("e7", "e5"));
    const int spectator = game.Spectate();
    ASSERT_EQ(Move("e2", "e4") + Move("e7", "e5"), ReadExactly(spectator, 20));
    const int late = game.View();
    SendAll(late, Move("d7", "d5") + Bytes(100, '\n'));  // read and dropped
    Send(game, SIDE_WHITE, Move("g1", "f3"));
    Send(game, SIDE_BLACK, Move("b8", "c6"));
    game.Leave(SIDE_WHITE);
    EXPECT_TRUE(SeesEnd(game.black));
    game.Leave(SIDE_BLACK);
    std::vector<CEvent> first = ReadFeed(early);
    const std::vector<CEvent> second = ReadFeed(late);
    close(early);
    close(late);
    close(spectator);
    game.Finish();
    first.insert(first.begin(), second.front());
    EXPECT_EQ(first, second);
    const Lines expected = {"Black has joined from 127.0.0.1.",
                            "1. e4",
                            "1... e5",
                            "Spectator 1 (127.0.0.1) is watching.",
                            "2. Nf3",
                            "2... Nc6",
                            "white has left."};
    EXPECT_EQ(expected, TextsOf(second));
    EXPECT_EQ(expected, game.Lines());
    ASSERT_EQ(expected.size(), second.size());
    EXPECT_EQ(1, std::get<CSpectatorsEvent>(second[3]).count);
}

// A view that never reads is cut off once 256 KiB wait for it, with a
// notice; the players' frames and the other views go on meanwhile.
TEST(Feed, AStalledViewIsCutOffAndThePlayersGoOn)
{
    CRelayGame game(false, CSeats(), 0, true);
    const int stalled = game.View(4096);
    const int reading = game.View();
    JoinBlack(game, reading);
    // Every move an event of some 150 bytes: more than a stalled view may
    // have waiting, once its socket's buffers are full. They come in
    // batches, as fast as black takes them: a view that reads keeps up.
    const int batches = 60;
    const int batch = 50;
    std::vector<CEvent> feed;  // after joined
    std::thread view([&] { feed = ReadFeed(reading); });
    Bytes moves;
    for (int i = 0; i < batch; ++i)
        moves = moves + Move("g1", "f3");
    for (int i = 0; i < batches; ++i)
        Send(game, SIDE_WHITE, moves);
    EXPECT_TRUE(SeesEnd(stalled)) << "the stalled view is closed after what it could take";
    Send(game, SIDE_BLACK, Move("b8", "c6"));
    game.Leave(SIDE_WHITE);
    EXPECT_TRUE(SeesEnd(game.black));
    game.Leave(SIDE_BLACK);
    view.join();
    close(stalled);
    close(reading);
    game.Finish();
    feed.insert(feed.begin(), CJoinedEvent{B, std::nullopt, "Black has joined from 127.0.0.1."});
    const std::string cutOff = "View 1 (127.0.0.1) is cut off: 256 KiB were waiting for it.";
    const Lines lines = game.Lines();
    EXPECT_EQ(1, std::count(lines.begin(), lines.end(), cutOff));
    EXPECT_EQ(0, std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
                  return line.rfind("View 2", 0) == 0;
              }));
    EXPECT_EQ(lines, TextsOf(feed)) << "the reading view gets every event";
    EXPECT_EQ(batches * batch + 1, std::count_if(feed.begin(), feed.end(), [](const CEvent& event) {
                  return std::holds_alternative<CMoveEvent>(event);
              }));
}

// At most 64 views at once: one more is closed at once, with a notice that
// the views reading receive too.
TEST(Feed, TheSixtyFifthViewIsRefused)
{
    CRelayGame game(false, CSeats(), 0, true);
    std::vector<int> views{game.View()};
    JoinBlack(game, views.front());
    while (views.size() < CViews::MAX_VIEWS) {
        views.push_back(game.View());
        // Seated once it has the history.
        ASSERT_EQ(Bytes(JOINED.begin(), JOINED.end()), ReadExactly(views.back(), JOINED.size()))
            << "view " << views.size();
    }
    const int refused = game.View();
    EXPECT_TRUE(SeesEnd(refused)) << "closed at once, sent nothing";
    close(refused);
    Send(game, SIDE_WHITE, Move("e2", "e4"));
    game.Leave(SIDE_WHITE);
    EXPECT_TRUE(SeesEnd(game.black));
    game.Leave(SIDE_BLACK);
    std::vector<Lines> fed;
    for (int view : views) {
        fed.push_back(TextsOf(ReadFeed(view)));
        close(view);
    }
    game.Finish();
    const std::string notice = "A view from 127.0.0.1 was refused: 64 are reading already.";
    const Lines lines = game.Lines();
    EXPECT_EQ((Lines{"Black has joined from 127.0.0.1.", notice, "1. e4", "white has left."}),
              lines);
    for (const Lines& texts : fed)
        EXPECT_EQ(Lines(lines.begin() + 1, lines.end()), texts);
}

}  // namespace
