#ifndef NET_SOCKET_OPTIONS_H
#define NET_SOCKET_OPTIONS_H

// Options for the sockets of our own programs beside the two game programs
// (which set none). A frame is written in several small sends: without
// TCP_NODELAY, Nagle's algorithm holds each frame's later sends back until
// the first is acknowledged. The acknowledging side's half is ArmQuickAck
// (net/answer_at_once.h).

// Sends every write at once (TCP_NODELAY). Returns false when the option
// cannot be set (not a TCP socket); the socket still works, only slower.
bool SetNoDelay(int sock);

#endif
