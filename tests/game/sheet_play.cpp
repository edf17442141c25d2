/*
 * Plays a string of coordinate moves on a scoresheet and joins the printed lines, so that a test
 * compares a whole game with one string; PlayFrom only sets up the position and counters first and
 * then hands over to PlayMoves.
 */
#include "tests/game/sheet_play.h"

#include <sstream>
#include <stdexcept>

#include "tests/chess/position.h"

std::string PlayMoves(CScoresheet& sheet, const std::string& moves)
{
    std::istringstream words(moves);
    std::string text, lines;
    while (words >> text) {
        // "/w" or "/b" after a move: the side whose program sent it.
        int sender = sheet.Board().turn;
        if (text.size() > 2 && text[text.size() - 2] == '/') {
            sender = text.back() == 'b' ? COLOUR_BLACK : COLOUR_WHITE;
            text.resize(text.size() - 2);
        }
        // Checked after the sender suffix is cut off, so "a7a8n/b" counts as five characters; a
        // fifth letter other than n, b or r makes a queen.
        if (text.size() != 4 && text.size() != 5)
            throw std::invalid_argument("bad move " + text);
        int kind = KIND_QUEEN;
        if (text.size() == 5)
            kind = text[4] == 'n'   ? KIND_KNIGHT
                   : text[4] == 'b' ? KIND_BISHOP
                   : text[4] == 'r' ? KIND_CASTLE
                                    : KIND_QUEEN;
        for (const std::string& line : sheet.Play(Mv(text.c_str()), kind, sender).Lines())
            lines += line + "\n";
    }
    return lines;
}

std::string PlayFrom(const std::string& fen, const std::string& moves, int halfMoves,
                     int moveNumber)
{
    CMoveClocks clocks;
    clocks.halfMoves = halfMoves;
    clocks.moveNumber = moveNumber;
    CScoresheet sheet(FromFen(fen), clocks);
    return PlayMoves(sheet, moves);
}
