#ifndef NOTATION_RECORDED_PLIES_H
#define NOTATION_RECORDED_PLIES_H

// The most moves one game of a record holds, written (the scoresheet) or
// read back (the PGN reader): more than the longest game the
// seventy-five-move rule allows (under 17700 plies), so that only forced
// moves can reach it; it bounds a sheet's memory whatever a peer sends, and
// a game read from a file.
const int MAX_RECORDED_PLIES = 20000;

#endif
