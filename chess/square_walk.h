#ifndef CHESS_SQUARE_WALK_H
#define CHESS_SQUARE_WALK_H

// Walks over the 64 squares, x from 0 to 7 and, within it, y from 0 to 7.
// The walks are unrolled so that every square has call sites of its own:
// the calls made through a piece's virtual table are then predicted square
// by square, and a board's copies and trial moves meet the same classes on
// the same squares time after time.

// Calls f(x, y) on every square.
template <typename F>
inline void ForEachSquare(F f)
{
#pragma GCC unroll 8
    for (int x = 0; x < 8; ++x)
#pragma GCC unroll 8
        for (int y = 0; y < 8; ++y)
            f(x, y);
}

// Calls f(x, y) on the squares until it answers true; true if it did.
template <typename F>
inline bool AnySquare(F f)
{
#pragma GCC unroll 8
    for (int x = 0; x < 8; ++x)
#pragma GCC unroll 8
        for (int y = 0; y < 8; ++y)
            if (f(x, y))
                return true;
    return false;
}

#endif
