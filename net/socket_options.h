#ifndef NET_SOCKET_OPTIONS_H
#define NET_SOCKET_OPTIONS_H

// Options for the sockets of our own programs beside the two game programs
// (which set none). A frame is written in several small sends and the peer
// answers within milliseconds: without these, Nagle's algorithm and the
// delayed acknowledgement hold each frame back for tens of milliseconds.

// Sends every write at once (TCP_NODELAY). Returns false when the option
// cannot be set (not a TCP socket); the socket still works, only slower.
bool SetNoDelay(int sock);

// Acknowledges the next bytes that arrive at once (TCP_QUICKACK). The kernel
// clears it again by itself, so it is armed right before each wait for the
// peer's bytes. Returns false when the option cannot be set.
bool ArmQuickAck(int sock);

#endif
