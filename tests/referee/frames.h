#ifndef TESTS_REFEREE_FRAMES_H
#define TESTS_REFEREE_FRAMES_H

#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<unsigned char>;

// A frame of the game's framing with any type, announced length and
// payload (the payload need not match the length).
Bytes Frame(uint32_t type, uint32_t length, const Bytes& payload);
// A whole frame: the length is the payload's.
Bytes Frame(uint32_t type, const Bytes& payload);
// The move message from square to square, named as "e2", "e4".
Bytes Move(const std::string& from, const std::string& to);
// The promotion message of kind.
Bytes Kind(int32_t kind);
Bytes operator+(Bytes a, const Bytes& b);

#endif
