// Feeds arbitrary bytes, as a peer would send them, to the frame reader and
// applies every message read to a board, until the peer's end is closed.

#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <thread>

#include "chess/board.h"
#include "net/net_stream.h"
#include "net/receiver.h"

namespace {

// A stream over a descriptor given by the harness.
class CFuzzStream : public CNetStream {
public:
    CFuzzStream() : CNetStream(0, "") {}
    void Open() override {}
};

// The peer: writes every byte (from its own thread, as the input may exceed
// the socket buffer), then closes its end.
void WritePeer(int fd, const uint8_t* bytes, size_t size)
{
    size_t done = 0;
    while (done < size) {
        ssize_t sent = send(fd, bytes + done, size - done, MSG_NOSIGNAL);
        if (sent <= 0)
            break;
        done += (size_t)sent;
    }
    close(fd);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    static CFuzzStream stream;  // made once: its constructor asks the resolver
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0)
        return 0;
    stream.sock = fds[0];
    std::thread peer(WritePeer, fds[1], bytes, size);

    CBoard board;
    CNetMessage message;
    try {
        for (;;) {
            stream >> message;
            ApplyMessage(message, board);
        }
    } catch (const CNetworkException&) {
        // Every input ends with the peer closing: "Connection lost."
    }
    shutdown(fds[0], SHUT_RDWR);  // frees the peer should it still be writing
    peer.join();
    close(fds[0]);
    stream.sock = -1;
    return 0;
}
