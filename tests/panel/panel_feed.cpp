/*
 * Builds the events that the panel's tests feed to the model, deriving the side and the printed
 * move number from the ply alone. Move and Refused share that numbering, and Moves strings
 * together Move events for a whole line of play. Every move gets the initial position and no clock
 * figures, whatever was played before it, so a test that needs figures sets them on the result.
 */
#include "tests/panel/panel_feed.h"

const char* const INITIAL_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

CGameEvent TwoPlayers()
{
    CGameEvent game;
    game.white = "Ann";
    game.black = "Bob";
    game.start = "2027-01-01T14:22:05+01:00";
    game.record = "/home/ann/games/a.pgn";
    game.port = 4000;
    game.addresses = {"192.168.1.20"};
    game.watchPort = 4001;
    game.fen = INITIAL_FEN;
    return game;
}

namespace {

std::string Numbered(int ply, const std::string& move)
{
    // Two plies share a number: ply 3 gives (3 + 1) / 2 = 2 and "2. ", ply 4 gives 5 / 2 = 2 and
    // "2... ".
    return std::to_string((ply + 1) / 2) + (ply % 2 ? ". " : "... ") + move;
}

ESide SideOf(int ply) { return ply % 2 ? ESide::kWhite : ESide::kBlack; }

}  // namespace

CMoveEvent Move(int ply, const std::string& san, const std::string& uci)
{
    return CMoveEvent{ply, SideOf(ply), Numbered(ply, san), san, uci, INITIAL_FEN, std::nullopt};
}

CMoveEvent Refused(int ply, const std::string& uci)
{
    // A refused move has no algebraic notation, hence the nullopt; its coordinates stand in the
    // text instead.
    return CMoveEvent{ply,          SideOf(ply), Numbered(ply, uci + " (forced: not a legal move)"),
                      std::nullopt, uci,         INITIAL_FEN,
                      std::nullopt};
}

CEndingEvent Ending(EEndingKind kind, std::optional<EResult> result, std::optional<ESide> side)
{
    return CEndingEvent{kind, "the scoresheet's line", result, side};
}

std::vector<CEvent> Moves(const std::vector<std::string>& sans)
{
    std::vector<CEvent> events;
    // Plies count from 1, the index from 0. Each move keeps the default coordinates, which do not
    // match its notation.
    for (size_t i = 0; i < sans.size(); ++i)
        events.push_back(Move((int)i + 1, sans[i]));
    return events;
}
