/*
 * Lays a game's moves out in numbered rows. Start takes the first column and number from the
 * position, and each Add then finds its column by counting plies, so Start has to come before a
 * game's first Add. MoveCell supplies a cell's text, and RowText joins a row into one line.
 */
#include "panel/move_list.h"

#include <cctype>
#include <sstream>

namespace {

// The length of a move number's prefix at the start of text ("13. ",
// "13... "), or 0 when it has none.
size_t NumberPrefix(const std::string& text)
{
    size_t at = 0;
    while (at < text.size() && std::isdigit((unsigned char)text[at]))
        ++at;
    if (at == 0)
        return 0;
    // The blank is part of the prefix: "13. e4" gives 4, "13.e4" gives 0.
    for (const char* dots : {"... ", ". "})
        if (text.compare(at, std::string(dots).size(), dots) == 0)
            return at + std::string(dots).size();
    return 0;
}

}  // namespace

std::string RowText(const CScoreRow& row)
{
    std::string text = std::to_string(row.number);
    if (row.white) {
        text += ". " + *row.white;
        if (row.black)
            text += " " + *row.black;
    } else if (row.black) {
        text += "... " + *row.black;
    }
    return text;
}

std::string MoveCell(const CMoveEvent& move)
{
    if (move.san)
        return *move.san;
    const size_t prefix = NumberPrefix(move.text);
    // The written text is used only if the move's coordinates follow the number directly, which
    // keeps a note such as "(forced: not a legal move)" in the cell.
    if (prefix > 0 && move.text.compare(prefix, move.uci.size(), move.uci) == 0)
        return move.text.substr(prefix);
    return move.uci;
}

void CMoveList::Start(const std::string& fen)
{
    rows.clear();
    plies = 0;
    firstToMove = ESide::kWhite;
    firstNumber = 1;
    std::istringstream fields(fen);
    std::string placement, side, castling, enPassant;
    int halfMoves = 0, number = 0;
    if (fields >> placement >> side) {
        if (side == "b")
            firstToMove = ESide::kBlack;
        // The number counts only when all six fields can be read and it is in range; otherwise
        // rows start at 1, though the side to move read above still holds.
        if (fields >> castling >> enPassant >> halfMoves >> number && number >= 1
            && number <= 1000000)
            firstNumber = number;
    }
}

void CMoveList::Add(std::string cell)
{
    const ESide column = ToMove();
    // If black begins at move 12, the empty list gets row 12 with no white move, and white's reply
    // opens row 13.
    if (column == ESide::kWhite || rows.empty() || rows.back().black) {
        CScoreRow row;
        row.number = rows.empty() ? firstNumber : rows.back().number + 1;
        rows.push_back(row);
    }
    (column == ESide::kWhite ? rows.back().white : rows.back().black) = std::move(cell);
    ++plies;
}

ESide CMoveList::ToMove() const { return plies % 2 == 0 ? firstToMove : Opponent(firstToMove); }
