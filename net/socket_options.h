#ifndef NET_SOCKET_OPTIONS_H
#define NET_SOCKET_OPTIONS_H

// Options for the sockets of our own programs beside the two game programs
// (which set none). A frame is written in several small sends: without
// TCP_NODELAY, Nagle's algorithm holds each frame's later sends back until
// the first is acknowledged; without a quick acknowledgement, a peer that
// writes its frame in several sends waits for our delayed one.

// Sends every write at once (TCP_NODELAY). Returns false when the option
// cannot be set (not a TCP socket); the socket still works, only slower.
bool SetNoDelay(int sock);

// Asks the kernel to acknowledge what arrives next on sock at once. It
// falls back to delayed acknowledgements by itself, so this is called
// right before each wait for the peer's bytes (armed after the read, it
// comes too late for the segment that read waited for).
void ArmQuickAck(int sock);

#endif
