// Every event type written as its line of the feed and read back.
#include "events/event_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "events/event_reader.h"

namespace {

// Sets every member of the game event that PlainGame leaves at its default, so between them the
// two events cover both forms of each optional member: a value here, null or an empty list there.
CGameEvent TimedGame()
{
    CGameEvent game;
    game.white = "Ann";
    game.black = "Stockfish (level 5)";
    // The side the computer plays, which has to agree with the name given to black above. It is
    // written as "computer":"black", while a game between two people gives null.
    game.computer = ESide::kBlack;
    game.start = "2027-01-01T14:22:05+01:00";
    // The path holds blanks, which JSON text takes as they are: the expected line carries them
    // without any escape.
    game.record = "/home/ann/.local/share/velmora/games/2027-01-01 14.22 Ann - Stockfish.pgn";
    // The text and the figures are separate members, and the event must keep them in step: 5+3 is
    // 5 minutes, 5 * 60 * 1000 = 300000 ms, and 3 seconds, 3000 ms.
    game.timeControl = CEventTimeControl{"5+3", 300000, 3000};
    game.port = 4000;
    game.addresses = {"192.168.1.20", "10.0.0.7"};
    game.watchPort = 4001;
    game.fen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
    return game;
}

// Sets only the start time, port and position. The expected line for this event therefore also
// pins the defaults of CGameEvent: the names "White" and "Black", no computer, record, time
// control or watch port, and no addresses. Changing a default breaks that case.
CGameEvent PlainGame()
{
    CGameEvent game;
    game.start = "2027-01-01T14:22:05+01:00";
    game.port = 4000;
    // Two bare kings with black to move at move 40, unlike the usual starting position, so the
    // line has to carry the event's own position.
    game.fen = "8/8/8/8/8/8/8/K6k b - - 0 40";
    return game;
}

// Also serves as a filler position in several move cases, where it is not the position after the
// move: "1... e5" carries it too. That works because a move event is written with the FEN it is
// given, and nothing here checks it against the move.
const std::string INITIAL = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// Each event with its line, as doc/events.md shows them: written, the
// event gives that line byte for byte; read, the line gives the event.
struct CLineCase {
    // Used only in failure messages, to tell which case went wrong.
    const char* what;
    CEvent event;
    // Held without the line end: the writer's result is compared with this plus "\n", and the
    // reader is given it bare.
    std::string line;
};

// The cases fix which absent members are written as null and which are left out. A move's san, an
// ending's result and a clock's running side become null; the times and text of a join, the times
// of a move, the side of an ending, and the error and text of a record disappear from the line.
// Keep that difference when adding a case, since the comparison is byte for byte.
std::vector<CLineCase> LineCases()
{
    // Literals opened with R"j( hold a parenthesis followed by a quote, as in "Stockfish (level
    // 5)", which would end a plain R"( literal early. Where INITIAL is spliced in, the
    // neighbouring literals join first and the + signs then apply to the whole. The last case ends
    // in an ordinary literal because a raw one would keep \xc3 as four characters instead of one
    // byte.
    return {
        {"a timed game against the computer", TimedGame(),
         R"j({"type":"game","version":1,"white":"Ann","black":"Stockfish (level 5)",)j"
         R"("computer":"black","start":"2027-01-01T14:22:05+01:00",)"
         R"("record":"/home/ann/.local/share/velmora/games/2027-01-01 14.22 Ann - Stockfish.pgn",)"
         R"("time_control":{"text":"5+3","base_ms":300000,"increment_ms":3000},"port":4000,)"
         R"("addresses":["192.168.1.20","10.0.0.7"],"watch_port":4001,)"
         R"("fen":"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"})"},
        {"an untimed game of two people, unrecorded, no spectators, no address", PlainGame(),
         R"({"type":"game","version":1,"white":"White","black":"Black","computer":null,)"
         R"("start":"2027-01-01T14:22:05+01:00","record":null,"time_control":null,"port":4000,)"
         R"("addresses":[],"watch_port":null,"fen":"8/8/8/8/8/8/8/K6k b - - 0 40"})"},
        {"black joins an untimed game", CJoinedEvent{ESide::kBlack, std::nullopt, std::nullopt},
         R"({"type":"joined","side":"black"})"},
        {"black joins a timed game",
         CJoinedEvent{ESide::kBlack, CClockTimes{300000, 300000}, std::nullopt},
         R"({"type":"joined","side":"black","white_ms":300000,"black_ms":300000})"},
        {"black joins, with the scoresheet's line",
         CJoinedEvent{ESide::kBlack, std::nullopt, std::string("Black has joined from 10.0.0.7.")},
         R"({"type":"joined","side":"black","text":"Black has joined from 10.0.0.7."})"},
        {"a move",
         CMoveEvent{1, ESide::kWhite, "1. e4", std::string("e4"), "e2e4",
                    "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1", std::nullopt},
         R"({"type":"move","ply":1,"side":"white","text":"1. e4","san":"e4","uci":"e2e4",)"
         R"("fen":"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1"})"},
        {"a move with the times left",
         CMoveEvent{2, ESide::kBlack, "1... e5", std::string("e5"), "e7e5", INITIAL,
                    CClockTimes{302100, 296543}},
         R"({"type":"move","ply":2,"side":"black","text":"1... e5","san":"e5","uci":"e7e5",)"
         R"("fen":")"
             + INITIAL + R"(","white_ms":302100,"black_ms":296543})"},
        {"a move the rules refuse",
         CMoveEvent{25, ESide::kWhite, "13. e1e8 (forced: not a legal move)", std::nullopt, "e1e8",
                    INITIAL, std::nullopt},
         R"j({"type":"move","ply":25,"side":"white","text":"13. e1e8 (forced: not a legal move)",)j"
         R"("san":null,"uci":"e1e8","fen":")"
             + INITIAL + R"("})"},
        {"an under-promotion",
         CMoveEvent{39, ESide::kWhite, "20. e8=N+", std::string("e8=N+"), "e7e8n", INITIAL,
                    std::nullopt},
         R"({"type":"move","ply":39,"side":"white","text":"20. e8=N+","san":"e8=N+",)"
         R"("uci":"e7e8n","fen":")"
             + INITIAL + R"("})"},
        {"a checkmate",
         CEndingEvent{EEndingKind::kCheckmate, "Checkmate: black wins.", EResult::kBlackWins,
                      std::nullopt},
         R"({"type":"ending","kind":"checkmate","text":"Checkmate: black wins.","result":"0-1"})"},
        {"a claimable draw",
         CEndingEvent{EEndingKind::kThreefold, "Threefold repetition: a draw may be claimed.",
                      std::nullopt, std::nullopt},
         R"({"type":"ending","kind":"threefold",)"
         R"("text":"Threefold repetition: a draw may be claimed.","result":null})"},
        {"a flag",
         CEndingEvent{EEndingKind::kFlag, "White's time is up: black wins.", EResult::kBlackWins,
                      ESide::kWhite},
         R"({"type":"ending","kind":"flag","text":"White's time is up: black wins.",)"
         R"("result":"0-1","side":"white"})"},
        {"a flag that draws",
         CEndingEvent{EEndingKind::kFlag,
                      "Black's time is up, but white cannot checkmate: the game is drawn.",
                      EResult::kDraw, ESide::kBlack},
         R"({"type":"ending","kind":"flag",)"
         R"("text":"Black's time is up, but white cannot checkmate: the game is drawn.",)"
         R"("result":"1/2-1/2","side":"black"})"},
        {"a full sheet",
         CEndingEvent{EEndingKind::kSheetFull,
                      "Scoresheet full: 20000 moves recorded; the moves after them are not judged.",
                      std::nullopt, std::nullopt},
         R"({"type":"ending","kind":"sheet_full","text":"Scoresheet full: 20000 moves )"
         R"(recorded; the moves after them are not judged.","result":null})"},
        {"the clocks, white's running", CClockEvent{{61000, 9900}, ESide::kWhite},
         R"({"type":"clock","white_ms":61000,"black_ms":9900,"running":"white"})"},
        {"the clocks stopped", CClockEvent{{0, 12}, std::nullopt},
         R"({"type":"clock","white_ms":0,"black_ms":12,"running":null})"},
        {"black leaves", CLeftEvent{ESide::kBlack, "black has left."},
         R"({"type":"left","side":"black","text":"black has left."})"},
        {"a spectator joins", CSpectatorsEvent{1, "Spectator 1 (127.0.0.1) is watching."},
         R"({"type":"spectators","count":1,"text":"Spectator 1 (127.0.0.1) is watching."})"},
        {"the record kept", CRecordEvent{"/tmp/game.pgn", std::nullopt, std::nullopt},
         R"({"type":"record","path":"/tmp/game.pgn"})"},
        {"the record failed",
         CRecordEvent{"/tmp/game.pgn", std::string("No space left on device"),
                      std::string("The record /tmp/game.pgn cannot be written: No space left on "
                                  "device.")},
         R"({"type":"record","path":"/tmp/game.pgn","error":"No space left on device",)"
         R"("text":"The record /tmp/game.pgn cannot be written: No space left on device."})"},
        {"a notice", CNoticeEvent{"A spectator from 10.0.0.9 was refused: 64 watch already."},
         R"({"type":"notice","text":"A spectator from 10.0.0.9 was refused: 64 watch already."})"},
        {"texts with quotes, a backslash, a tab, a control character and UTF-8",
         CNoticeEvent{"\"Ann\\Bob\"\t\x01 caf\xc3\xa9 \xe2\x99\x9e"},
         R"({"type":"notice","text":"\"Ann\\Bob\"\t\u0001 caf)"
         "\xc3\xa9 \xe2\x99\x9e\"}"},
    };
}

TEST(EventLine, EachEventIsWrittenAsItsLineAndReadBack)
{
    for (const CLineCase& c : LineCases()) {
        // The writer ends its line with a newline, which is added here because the cases leave it
        // out.
        EXPECT_EQ(c.line + "\n", EventLine(c.event)) << c.what;
        CEvent read;
        CEventError error;
        // Stops the whole test at the first line that cannot be read, since comparing the event
        // after a failed read would say nothing useful.
        ASSERT_TRUE(ReadEventLine(c.line, read, error)) << c.what << ": " << error.text;
        // Equality covers the kind of event as well as its members, so a line read as the wrong
        // type fails even if the texts match.
        EXPECT_TRUE(read == c.event) << c.what;
    }
}

// A reader takes what a later writer may send: members it does not know,
// members in another order, blanks between them, a line end of "\r\n".
TEST(EventLine, UnknownMembersOrderAndBlanksDoNotMatter)
{
    // The lines have no "\n", so the "\r" closing the third one is what remains of "\r\n" after a
    // split at the newline. In the first, "who" holds an array with an object inside, so an
    // unknown member must be skipped whole, however it nests. The clock's 3000000000 is above
    // 2147483647, the largest signed 32-bit value.
    const struct {
        const char* line;
        CEvent event;
    } cases[] = {
        {R"({"type":"spectators","count":3,"text":"x","since":"14:22","who":[1,{"a":null}]})",
         CSpectatorsEvent{3, "x"}},
        {R"({"text":"x","count":3,"type":"spectators"})", CSpectatorsEvent{3, "x"}},
        {" { \"type\" : \"left\" ,\t\"side\":\"white\", \"text\":\"t\" } \r",
         CLeftEvent{ESide::kWhite, "t"}},
        // A member given twice: the last one counts.
        {R"({"type":"notice","text":"first","text":"last"})", CNoticeEvent{"last"}},
        // A time of a clock beyond 32 bits (more than 24 days).
        {R"({"type":"clock","white_ms":3000000000,"black_ms":0,"running":"black"})",
         CClockEvent{{3000000000, 0}, ESide::kBlack}},
        // A side may be given on any ending.
        {R"({"type":"ending","kind":"checkmate","text":"t","result":"1-0","side":"white"})",
         CEndingEvent{EEndingKind::kCheckmate, "t", EResult::kWhiteWins, ESide::kWhite}},
    };
    // Only reading is checked: these lines differ in order, blanks or extra members from what the
    // writer gives, so writing the event again would not restore them.
    for (const auto& c : cases) {
        CEvent read;
        CEventError error;
        ASSERT_TRUE(ReadEventLine(c.line, read, error)) << c.line << ": " << error.text;
        EXPECT_TRUE(read == c.event) << c.line;
    }
}

// Names and paths come from users: bytes that are not UTF-8 are written as
// U+FFFD, so that the line is still JSON and every other byte is kept.
TEST(EventLine, BytesThatAreNotUtf8AreReplaced)
{
    CGameEvent game = PlainGame();
    // The bytes FF and FE occur nowhere in valid UTF-8, and they stand in the middle of the name
    // so that the text on both sides can be seen to survive.
    game.white = "Ann\xff\xfe Lee";
    const std::string line = EventLine(game);
    CEvent read;
    CEventError error;
    // Cuts off the newline that EventLine adds, as the reader is given its lines without one
    // throughout these tests.
    ASSERT_TRUE(ReadEventLine(line.substr(0, line.size() - 1), read, error)) << error.text;
    // Each bad byte gets its own replacement: two bytes in, two times EF BF BD out, not one for
    // the pair. Only the name is compared, because the event read back no longer equals the one
    // written.
    EXPECT_EQ("Ann\xef\xbf\xbd\xef\xbf\xbd Lee", std::get<CGameEvent>(read).white);
}

// A move, an ending, a departure, a change of spectators and a notice give their text. A game and
// a clock give none. A join or a record without its optional text gives none either, and a failed
// record gives its text "t", not its error "e".
TEST(EventLine, TheScoresheetLineIsTheTextOfTheEventsThatCarryOne)
{
    const struct {
        CEvent event;
        // No value means the event adds no line to the scoresheet, which is different from an
        // empty line.
        std::optional<std::string> line;
    } cases[] = {
        {PlainGame(), std::nullopt},
        {CJoinedEvent{}, std::nullopt},
        {CMoveEvent{3, ESide::kWhite, "2. Nf3", std::string("Nf3"), "g1f3", INITIAL, {}},
         std::string("2. Nf3")},
        {CEndingEvent{EEndingKind::kStalemate,
                      "Stalemate: black has no move; the game is drawn.",
                      EResult::kDraw,
                      {}},
         std::string("Stalemate: black has no move; the game is drawn.")},
        {CClockEvent{}, std::nullopt},
        {CLeftEvent{ESide::kWhite, "white has left."}, std::string("white has left.")},
        {CSpectatorsEvent{0, "Spectator 1 has left."}, std::string("Spectator 1 has left.")},
        {CRecordEvent{"/a.pgn", {}, {}}, std::nullopt},
        {CRecordEvent{"/a.pgn", std::string("e"), std::string("t")}, std::string("t")},
        {CNoticeEvent{"n"}, std::string("n")},
    };
    // The cases do not depend on each other, so a mismatch is reported and the loop goes on; the
    // event's own feed line serves as the label.
    for (const auto& c : cases)
        EXPECT_EQ(c.line, ScoresheetLine(c.event)) << EventLine(c.event);
}

}  // namespace
