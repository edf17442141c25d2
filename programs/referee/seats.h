#ifndef PROGRAMS_REFEREE_SEATS_H
#define PROGRAMS_REFEREE_SEATS_H

#include <cstddef>

// How many spectators the spectator port seats: in all, and from any one
// remote address (so that one machine's idle connections cannot take every
// seat).
struct CSeats {
    static constexpr size_t DEFAULT = 64;
    static constexpr size_t MOST = 1024;  // the most a command line may ask for
    static constexpr size_t PER_ADDRESS = 8;

    size_t seats = DEFAULT;
    size_t perAddress = PER_ADDRESS;
};

#endif
