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

void SendFrame(CNetStream& stream, const void* type, const void* length, const void* payload,
               uint32_t size)
{
    stream.Send(type, 4);
    stream.Send(length, 4);
    stream.Send(payload, (int)size);
}

// A length that Send's count cannot hold, or that no payload backs, would
// send a header promising bytes that never follow: such a message is
// refused before anything goes out, so the frames stay in step.
CNetStream& operator<<(CNetStream& stream, const CNetMessage& message)
{
    if (message.GetLength() > INT_MAX || (message.data == nullptr && message.GetLength() > 0))
        throw CNetworkException("Unable to send a malformed message.");
    SendFrame(stream, &message.type, &message.length, message.data, message.GetLength());
    return stream;
}

// Reads no more than the frame lacks, in bounded pieces, so that nothing of
// the next frame is taken from the connection (a caller may poll it for
// that frame).
CNetStream& operator>>(CNetStream& stream, CNetMessage& message)
{
    CFrameReader& input = stream.input;
    unsigned char piece[4096];
    do {
        const size_t count = std::min(input.Missing(), sizeof piece);
        stream.Receive(piece, (int)count);
        input.Take(piece, count);
    } while (!input.Whole());
    unsigned char* payload = AllocatePayload(input.KeptLength());
    std::copy(input.Kept(), input.Kept() + input.KeptLength(), payload);
    message.SetType(input.Type());
    message.SetLength(input.KeptLength());
    message.TakePayload(payload);
    return stream;
}
