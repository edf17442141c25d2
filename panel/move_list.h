#ifndef PANEL_MOVE_LIST_H
#define PANEL_MOVE_LIST_H

#include <optional>
#include <string>
#include <vector>

#include "events/event.h"

// One line of the scoresheet: a move number with white's move and black's.
struct CScoreRow {
    int number = 1;
    std::optional<std::string> white;  // none in a game's first row when black moved first
    std::optional<std::string> black;  // none until black has moved
};

// The row as one text: "1. e4 e5", "12... Nc6", "13. e1e8 (forced: not a legal move)".
std::string RowText(const CScoreRow& row);

// What a move's cell shows: its standard algebraic notation; for a move
// the rules refuse, what the scoresheet wrote after the move number
// ("e1e8 (forced: not a legal move)"), or its coordinates.
std::string MoveCell(const CMoveEvent& move);

// The moves of a game in numbered rows, white's and black's side by side,
// as a scoresheet lays them out, from the position the game starts from.
class CMoveList {
public:
    // Starts the list anew for a game from the position fen: its side to
    // move and move number say where the first move goes (white's move 1
    // when fen does not say).
    void Start(const std::string& fen);

    // Appends the move of ply, whose cell shows cell. Plies alternate
    // between the columns whichever side sent them, as on the board, where
    // the turn passes after every move.
    void Add(std::string cell);

    const std::vector<CScoreRow>& Rows() const { return rows; }
    // The number of moves in the list.
    int Plies() const { return plies; }
    // The side whose turn it is after the moves.
    ESide ToMove() const;
    // The column of the last move, when there is one.
    ESide LastColumn() const { return Opponent(ToMove()); }

private:
    std::vector<CScoreRow> rows;
    ESide firstToMove = ESide::kWhite;
    int firstNumber = 1;
    int plies = 0;
};

#endif
