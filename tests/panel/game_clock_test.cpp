// The clocks the panel runs between the feed's figures, on a fake time.
#include "panel/game_clock.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "panel/panel_model.h"
#include "panel/panel_texts.h"
#include "tests/panel/panel_feed.h"

namespace {

using Time = CGameClock::Time;
using std::chrono::milliseconds;

// Time{} is the clock's epoch, so a test's times are plain milliseconds from one fixed zero, and
// no test waits or reads a real clock.
Time At(int64_t ms) { return Time{} + milliseconds(ms); }

// A face rounds down: 60999 ms still reads 1:00 and 9899 ms reads 0:09.8. The cases sit on both
// sides of each change of format, 10000 against 9999 for tenths and 3599999 against 3600000 for
// hours. Time below zero reads as zero.
TEST(ClockFace, MinutesFromTenSecondsTenthsBelowHoursFromAnHour)
{
    const struct {
        int64_t ms;
        const char* face;
    } cases[] = {
        {300000, "5:00"},   {299999, "4:59"},     {61000, "1:01"},      {60999, "1:00"},
        {10000, "0:10"},    {9999, "0:09.9"},     {9900, "0:09.9"},     {9899, "0:09.8"},
        {100, "0:00.1"},    {99, "0:00.0"},       {0, "0:00.0"},        {-250, "0:00.0"},
        {3599999, "59:59"}, {3600000, "1:00:00"}, {5400000, "1:30:00"}, {36061000, "10:01:01"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.face, ClockFace(c.ms)) << c.ms;
}

TEST(GameClock, TheRunningSideLosesTimeTheOtherKeepsIt)
{
    CGameClock clock;
    // White runs from 1000, so its time at a later moment is 300000 less what has passed since: at
    // 1500 it is 299500. Black's figure must stay the same in each row.
    clock.Set({300000, 200000}, ESide::kWhite, At(1000));
    const struct {
        int64_t at;
        int64_t white, black;
        // Milliseconds until the face next changes. At 1500 white has 299500, which reads 4:59
        // down to 299000 and 4:58 from 298999, hence 501. At 291050 it has 9950, and 0:09.8 starts
        // at 9899, hence 51.
        std::optional<int64_t> untilChange;
    } cases[] = {
        {1000, 300000, 200000, 1},  // 5:00 turns 4:59 at the first millisecond
        {1001, 299999, 200000, 1000},
        {1500, 299500, 200000, 501},
        {291000, 10000, 200000, 1},
        {291001, 9999, 200000, 100},  // tenths: a change every 100 ms
        {291050, 9950, 200000, 51},
        {300999, 1, 200000, 2},
        {301000, 0, 200000, std::nullopt},  // the time is up: nothing more changes
        {400000, 0, 200000, std::nullopt},
        {500, 300000, 200000, 1},  // a time before the figures came counts nothing
    };
    // The last row asks about an earlier time than the rows before it, so a query must leave the
    // clock's state alone and work out the time from the figures and the moment given.
    for (const auto& c : cases) {
        EXPECT_EQ(c.white, clock.Left(ESide::kWhite, At(c.at))) << c.at;
        EXPECT_EQ(c.black, clock.Left(ESide::kBlack, At(c.at))) << c.at;
        const auto until = clock.UntilChange(At(c.at));
        // The duration becomes a plain count so that a mismatch prints as a number. The explicit
        // optional is needed because a bare count and nullopt have no common type in a
        // conditional.
        EXPECT_EQ(c.untilChange, until ? std::optional<int64_t>(until->count()) : std::nullopt)
            << c.at;
    }
    // White ran from 1000 to 2000, so 299000 is left however late the clock is asked.
    clock.Stop(At(2000));
    EXPECT_EQ(std::nullopt, clock.Running());
    EXPECT_EQ(299000, clock.Left(ESide::kWhite, At(90000)));
    EXPECT_EQ(std::nullopt, clock.UntilChange(At(90000)));
}

// The clocks as the model runs them from the game's events: the time
// control's base until black joins, white's time from then, each move's
// figures and the other side's time after it, a clock event's figures,
// and a stop when a side leaves or the feed ends.
TEST(GameClock, TheModelRunsTheClocksFromTheEvents)
{
    CGameEvent game = TwoPlayers();
    // TwoPlayers gives an untimed game, in which the model refuses clock events and shows no
    // clocks, so the time control must be set before the game is applied.
    game.timeControl = CEventTimeControl{"5+3", 300000, 3000};
    CMoveEvent e4 = Move(1, "e4");
    // White's clock starts at 1000 and the move comes at 3000: 300000 less the 2000 used, plus
    // 3000 for the move, is 301000.
    e4.times = CClockTimes{301000, 300000};
    CMoveEvent e5 = Move(2, "e5");
    // Black's 9500 does not follow from the time used: the model takes the figure the event gives,
    // and this one brings the face down to tenths and adds the word low.
    e5.times = CClockTimes{301000, 9500};
    CMoveEvent nf3 = Move(3, "Nf3");  // without figures: the times run on as they stand
    // One model takes the steps in turn, so each rests on those before it. Nf3 at 8000 finds white
    // with 301000 less the 3000 since e5, which reads 4:58, and nothing is added for the move.
    // White leaving at 11000 stops black's clock 1000 ms after it was given 5000, hence 0:04.0.
    const struct {
        int64_t at;
        CEvent event;
        const char* white;  // ClockDescription at the event and 1.5 s later
        const char* whiteLater;
        const char* black;
        const char* blackLater;
    } steps[] = {
        {0, game, "White's clock: 5:00", "White's clock: 5:00", "Black's clock: 5:00",
         "Black's clock: 5:00"},
        {1000, CJoinedEvent{ESide::kBlack, CClockTimes{300000, 300000}, std::nullopt},
         "White's clock: 5:00, running", "White's clock: 4:58, running", "Black's clock: 5:00",
         "Black's clock: 5:00"},
        {3000, e4, "White's clock: 5:01", "White's clock: 5:01", "Black's clock: 5:00, running",
         "Black's clock: 4:58, running"},
        {5000, e5, "White's clock: 5:01, running", "White's clock: 4:59, running",
         "Black's clock: 0:09.5, low", "Black's clock: 0:09.5, low"},
        {8000, nf3, "White's clock: 4:58", "White's clock: 4:58",
         "Black's clock: 0:09.5, running, low", "Black's clock: 0:08.0, running, low"},
        {9000, CClockEvent{{200000, 0}, std::nullopt}, "White's clock: 3:20", "White's clock: 3:20",
         "Black's clock: 0:00.0, low", "Black's clock: 0:00.0, low"},
        {10000, CClockEvent{{200000, 5000}, ESide::kBlack}, "White's clock: 3:20",
         "White's clock: 3:20", "Black's clock: 0:05.0, running, low",
         "Black's clock: 0:03.5, running, low"},
        {11000, CLeftEvent{ESide::kWhite, "white has left."}, "White's clock: 3:20",
         "White's clock: 3:20", "Black's clock: 0:04.0, low", "Black's clock: 0:04.0, low"},
    };
    CPanelModel model("h", 1);
    model.SetFeed(EFeed::kOpen, At(0));
    for (const auto& step : steps) {
        // Apply returns an empty string when it takes the event. The assertion ends the test
        // otherwise, as the later steps would start from a wrong state.
        ASSERT_EQ("", model.Apply(step.event, At(step.at)));
        EXPECT_EQ(step.white, ClockDescription(model, ESide::kWhite, At(step.at))) << step.at;
        EXPECT_EQ(step.black, ClockDescription(model, ESide::kBlack, At(step.at))) << step.at;
        EXPECT_EQ(step.whiteLater, ClockDescription(model, ESide::kWhite, At(step.at + 1500)))
            << step.at;
        EXPECT_EQ(step.blackLater, ClockDescription(model, ESide::kBlack, At(step.at + 1500)))
            << step.at;
    }
}

// A flag falls (or the game is decided): the referee's clock stops, and the
// moves the windows still play run no clock.
TEST(GameClock, AfterTheClockStoppedAMoveRunsNoClock)
{
    CGameEvent game = TwoPlayers();
    game.timeControl = CEventTimeControl{"0.05+0", 3000, 0};
    CPanelModel model("h", 1);
    model.SetFeed(EFeed::kOpen, At(0));
    ASSERT_EQ("", model.Apply(game, At(0)));
    ASSERT_EQ(
        "", model.Apply(CJoinedEvent{ESide::kBlack, CClockTimes{3000, 3000}, std::nullopt}, At(0)));
    // The flag comes at 3000, just when the 3000 ms white has had since black joined at 0 are used
    // up. The clock event after it names no running side.
    CEndingEvent flag{EEndingKind::kFlag, "White's time is up: black wins.", EResult::kBlackWins,
                      ESide::kWhite};
    ASSERT_EQ("", model.Apply(flag, At(3000)));
    ASSERT_EQ("", model.Apply(CClockEvent{{0, 3000}, std::nullopt}, At(3000)));
    CMoveEvent e4 = Move(1, "e4");
    e4.times = CClockTimes{0, 3000};
    // In a game still being played this move would start black's clock. Asked 5000 ms later,
    // black's 3000 would then be gone, so the 0:03.0 expected below shows that nothing ran.
    ASSERT_EQ("", model.Apply(e4, At(4000)));
    EXPECT_EQ(std::nullopt, model.Clock().Running());
    EXPECT_EQ("Black's clock: 0:03.0, low", ClockDescription(model, ESide::kBlack, At(9000)));
    EXPECT_EQ(std::nullopt, model.Clock().UntilChange(At(9000)));
}

TEST(GameClock, AFeedThatEndsStopsTheClockWhereItStands)
{
    CGameEvent game = TwoPlayers();
    game.timeControl = CEventTimeControl{"1+0", 60000, 0};
    CPanelModel model("h", 1);
    model.SetFeed(EFeed::kOpen, At(0));
    ASSERT_EQ("", model.Apply(game, At(0)));
    // This joined event is given no figures, so white runs from the time control's 60000. The feed
    // ends 20000 ms later, which leaves 40000, or 0:40, and asking at 50000 must not lower it.
    ASSERT_EQ("", model.Apply(CJoinedEvent{}, At(0)));
    model.SetFeed(EFeed::kEnded, At(20000));
    EXPECT_EQ(std::nullopt, model.Clock().Running());
    EXPECT_EQ("White's clock: 0:40", ClockDescription(model, ESide::kWhite, At(50000)));
}

TEST(GameClock, AGameWithoutATimeControlHasNoClocks)
{
    CPanelModel model("h", 1);
    model.SetFeed(EFeed::kOpen, At(0));
    CMoveEvent e4 = Move(1, "e4");
    // The game event has no time control, so the figures on this move must not bring up a clock.
    e4.times = CClockTimes{1000, 1000};
    ASSERT_EQ("", model.Apply(TwoPlayers(), At(0)));
    ASSERT_EQ("", model.Apply(CJoinedEvent{}, At(0)));
    ASSERT_EQ("", model.Apply(e4, At(0)));
    EXPECT_FALSE(model.Timed());
    EXPECT_EQ("", ClockDescription(model, ESide::kWhite, At(0)));
    EXPECT_EQ(std::nullopt, model.Clock().UntilChange(At(0)));
}

}  // namespace
