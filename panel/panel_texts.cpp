/*
 * Turns the state held by a CPanelModel into the words of a game panel. The functions only read
 * the model and build a fresh string, keeping nothing between calls, so they can run in any order
 * and have to be asked again after the model changes. Where a text needs the game's data, it first
 * makes sure that the game event has come.
 */
#include "panel/panel_texts.h"

#include "panel/ending_texts.h"

namespace {

const char* SideWord(ESide side) { return side == ESide::kWhite ? "White" : "Black"; }

const char* SideWordLower(ESide side) { return side == ESide::kWhite ? "white" : "black"; }

// The reference points into game, so it is good only while that event lives.
const std::string& NameOf(const CGameEvent& game, ESide side)
{
    return side == ESide::kWhite ? game.white : game.black;
}

std::string Where(const CPanelModel& model)
{
    return model.Host() + " port " + std::to_string(model.Port());
}

// How black joins the game: the command to run on the other computer, once
// for each of this machine's addresses.
std::string HowToJoin(const CGameEvent& game)
{
    const std::string port = std::to_string(game.port);
    // This return also guards addresses[0] below, which needs at least one address. The loopback
    // address lets black join from this same computer.
    if (game.addresses.empty())
        return "Waiting for black: this computer has no network address; on this computer run "
               "velmora client 127.0.0.1 "
               + port;
    std::string text = "Waiting for black: on the other computer run velmora client "
                       + game.addresses[0] + " " + port;
    // Starts at 1, as the first address is already in the sentence above: two addresses give two
    // lines.
    for (size_t i = 1; i < game.addresses.size(); ++i)
        text += "\nor velmora client " + game.addresses[i] + " " + port;
    return text;
}

}  // namespace

std::string TitleText(const CPanelModel& model)
{
    const std::optional<CGameEvent>& game = model.Game();
    if (!game)
        return "Velmora";
    // An ending may carry no result, so both are tested before the result is read; without one the
    // title keeps the players' names.
    if (model.Decided() && model.Decided()->result)
        return "Velmora — " + ResultWords(*model.Decided()->result);
    return "Velmora — " + game->white + " vs " + game->black;
}

std::string PlayerText(const CPanelModel& model, ESide side)
{
    const std::optional<CGameEvent>& game = model.Game();
    if (!game)
        return SideWord(side);
    const std::string& name = NameOf(*game, side);
    // The parentheses make a std::string of the colon and the name first: SideWord gives a plain
    // char pointer, which cannot be added to a literal.
    std::string text = name == SideWord(side) ? SideWord(side) : SideWord(side) + (": " + name);
    if (game->computer == side)
        text += " (the computer)";
    return text;
}

std::string FailureText(const CPanelModel& model)
{
    std::string text;
    for (const std::string& line : model.FailureLines())
        text += (text.empty() ? "" : "\n") + line;
    return text;
}

std::string TurnText(const CPanelModel& model)
{
    const std::optional<CGameEvent>& game = model.Game();
    if (!game || model.Left() || model.Decided() || model.Feed() != EFeed::kOpen)
        return "";
    // A move received counts as black being there, even when no joining was reported.
    // ConnectionText makes the same test, so its waiting text and the turn never show together.
    if (!model.Joined() && model.Plies() == 0)
        return "";
    const ESide side = model.Moves().ToMove();
    std::string text = std::string(SideWord(side)) + " to move";
    if (game->computer == side)
        text += ": the computer is thinking";
    return text;
}

std::string BannerText(const CPanelModel& model)
{
    const std::optional<CEndingEvent> ending = model.Banner();
    return ending ? EndingBanner(*ending) : "";
}

std::string ConnectionText(const CPanelModel& model)
{
    switch (model.Feed()) {
    case EFeed::kConnecting:
        return "Connecting to " + Where(model) + "…";
    case EFeed::kFailed:
        return "No game at " + Where(model) + ": " + model.FeedDetail();
    case EFeed::kOpen:
    case EFeed::kEnded:
        break;
    }
    // Tested before the ended feed, so that a side's leaving is still told after the feed has
    // closed.
    if (model.Left())
        return std::string(SideWordLower(*model.Left())) + " has left the game";
    if (model.Feed() == EFeed::kEnded)
        return model.Game() ? "The game's feed has ended" : "The feed ended before the game began";
    const std::optional<CGameEvent>& game = model.Game();
    if (!game)
        return "Connected to " + Where(model) + ": waiting for the game";
    if (model.Joined() || model.Plies() > 0)
        return "";
    if (game->computer == ESide::kBlack)
        return "Waiting for the computer";
    return HowToJoin(*game);
}

std::string SpectatorsText(const CPanelModel& model)
{
    if (!model.Game() || !model.Game()->watchPort)
        return "";
    // A count not told yet reads as zero, so "No spectators" shows from the start.
    const int count = model.Spectators().value_or(0);
    if (count == 0)
        return "No spectators";
    return std::to_string(count) + (count == 1 ? " spectator" : " spectators");
}

std::string RecordText(const CPanelModel& model)
{
    if (!model.Game())
        return "";
    if (!model.RecordPath())
        return "Not recorded";
    // The error is looked at only when there is a path, which its sentence needs.
    if (model.RecordError())
        return "The record " + *model.RecordPath()
               + " can no longer be written: " + *model.RecordError();
    return "Kept in " + *model.RecordPath();
}

std::string ClockDescription(const CPanelModel& model, ESide side, CPanelModel::Time now)
{
    if (!model.Timed())
        return "";
    const CGameClock& clock = model.Clock();
    // The face and the low test take the same now, so both describe one instant.
    std::string text = std::string(SideWord(side)) + "'s clock: " + clock.Face(side, now);
    if (clock.Running() == side)
        text += ", running";
    if (clock.IsLow(side, now))
        text += ", low";
    return text;
}
