#include "net/net_stream.h"

#include "net/socket_options.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>

CNetStream* netStream = nullptr;

// Dotted-decimal text of the first IPv4 address of name, or the loopback
// address when the name does not resolve to one: the stream can still be
// opened, and localAddress is only shown to the user.
static std::string FirstAddressOf(const char* name)
{
    const hostent* host = gethostbyname(name);
    if (host == nullptr || host->h_addrtype != AF_INET || host->h_addr_list[0] == nullptr)
        return "127.0.0.1";
    in_addr address;
    std::memcpy(&address, host->h_addr_list[0], sizeof address);
    return inet_ntoa(address);
}

CNetStream::CNetStream(int streamPort, const std::string& streamPeer)
    : sock(-1), peer(streamPeer), port(streamPort), stop(false)
{
    char name[1024];
    if (gethostname(name, sizeof name) != 0)
        name[0] = '\0';
    name[sizeof name - 1] = '\0';  // gethostname may truncate without one
    localName = name;
    localAddress = FirstAddressOf(name);
}

CNetStream::~CNetStream()
{
    if (sock >= 0)
        close(sock);
}

// What a send or receive that failed with error says of the peer: a
// connection it closed (EPIPE) or reset is its leaving.
static NetFailure PeerGone(int error)
{
    return error == EPIPE || error == ECONNRESET ? NetFailure::kPeerLeft : NetFailure::kFailed;
}

// MSG_NOSIGNAL: a peer that has gone away gives EPIPE (and so an exception)
// instead of a SIGPIPE that would end the process.
void CNetStream::Send(const void* bytes, int count)
{
    const char* from = static_cast<const char*>(bytes);
    int done = 0;
    while (done < count) {
        ssize_t sent = send(sock, from + done, count - done, MSG_NOSIGNAL);
        if (sent <= 0)
            throw CNetworkException(
                std::string("Unable to send correctly: ") + std::strerror(errno), PeerGone(errno));
        done += (int)sent;
    }
}

void CNetStream::Receive(void* buffer, int count)
{
    char* into = static_cast<char*>(buffer);
    int done = 0;
    while (done < count) {
        if (quickAck)
            ArmQuickAck(sock);
        ssize_t got = read(sock, into + done, count - done);
        if (got < 0)
            throw CNetworkException(
                std::string("Unable to receive correctly: ") + std::strerror(errno),
                PeerGone(errno));
        if (got == 0)
            throw CNetworkException("Connection lost.", NetFailure::kPeerLeft);
        done += (int)got;
    }
}

// A length that Send's count cannot hold, or that no payload backs, would
// send a header promising bytes that never follow: such a message is
// refused before anything goes out, so the frames stay in step.
CNetStream& operator<<(CNetStream& stream, const CNetMessage& message)
{
    if (message.GetLength() > INT_MAX || (message.data == nullptr && message.GetLength() > 0))
        throw CNetworkException("Unable to send a malformed message.");
    stream.Send(&message.type, 4);
    stream.Send(&message.length, 4);
    stream.Send(message.data, (int)message.GetLength());
    return stream;
}

// Reads and drops count bytes in bounded pieces.
static void Discard(CNetStream& stream, uint32_t count)
{
    unsigned char scratch[4096];
    while (count > 0) {
        uint32_t piece = std::min<uint32_t>(count, sizeof scratch);
        stream.Receive(scratch, (int)piece);
        count -= piece;
    }
}

// The whole frame is read before message changes, so a failure leaves the
// message as it was (its length always matches its payload). A payload
// longer than MAX_KEPT_PAYLOAD is read to its end, but only its first
// MAX_KEPT_PAYLOAD bytes are kept and the length says so.
CNetStream& operator>>(CNetStream& stream, CNetMessage& message)
{
    uint32_t type;
    uint32_t length;
    stream.Receive(&type, 4);
    stream.Receive(&length, 4);
    const uint32_t announced = ntohl(length);
    const uint32_t kept = std::min(announced, MAX_KEPT_PAYLOAD);
    // Owned here until the message takes it over.
    std::unique_ptr<unsigned char[]> buffer(AllocatePayload(kept));
    stream.Receive(buffer.get(), (int)kept);
    Discard(stream, announced - kept);
    message.type = type;
    message.SetLength(kept);
    message.TakePayload(buffer.release());
    return stream;
}
