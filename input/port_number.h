#ifndef INPUT_PORT_NUMBER_H
#define INPUT_PORT_NUMBER_H

// The highest TCP port. A port a user or a peer gives is a whole number from
// 1 to it (0 would let the system choose one that nobody is told).
constexpr int MAX_PORT = 65535;

#endif
