/*
 * Loads a PGN file, picks one game by its number and copies out its players, result and moves.
 * Each failure, from opening the file to an unsuitable start, leaves as a CLaunchError with the
 * same prefix, so a caller gets either a whole game or none.
 */
#include "programs/launcher/replayed_game.h"

#include "notation/fen.h"
#include "notation/pgn_file.h"
#include "notation/pgn_reader.h"
#include "programs/launcher/child_program.h"

CReplayedGame ReadReplayedGame(const std::string& path, int number)
{
    const std::string prefix = "Unable to open " + path + ": ";
    std::string text, error;
    if (!LoadPgnFile(path, text, error))
        throw CLaunchError(prefix + error);
    const CPgnGames read = ReadPgnGame(text, number);
    if (read.error)
        throw CLaunchError(prefix + PgnErrorText(*read.error));
    // Taken only after the error check above, as front() needs a game to be there.
    const CPgnGame& game = read.games.front();
    CReplayedGame replayed;
    const CPgnTag* white = FindPgnTag(game.tags, "White");
    const CPgnTag* black = FindPgnTag(game.tags, "Black");
    replayed.white = white ? white->value : "?";
    replayed.black = black ? black->value : "?";
    replayed.result = game.result.empty() ? "*" : game.result;
    // Both positions are compared as FEN text, clocks included, so a start equal to the initial
    // one passes however the file gave it.
    if (BuildFen(game.start.board, game.start.clocks) != BuildFen(CBoard(), CMoveClocks()))
        throw CLaunchError(prefix + "Game " + std::to_string(number) + " (" + replayed.white
                           + " - " + replayed.black
                           + ") starts from a set-up position (its FEN tag), and a watch window "
                             "shows a game from the initial one");
    for (const CPgnMove& move : game.moves)
        replayed.moves.push_back(move.move);
    return replayed;
}
