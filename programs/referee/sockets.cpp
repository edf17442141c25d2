/*
 * Opens the sockets and raises the descriptor limit they count against. Listening, accepted and
 * connected sockets all leave here non-blocking.
 */
#include "programs/referee/sockets.h"

#include <sys/resource.h>

#include <algorithm>

#include "net/ipv4_host.h"
#include "net/net_exception.h"
#include "net/socket_options.h"

void AllowDescriptors(size_t count)
{
    rlimit limit = {};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= count)
        return;
    // Only the soft limit moves, and not past the hard one: with a hard limit of 4096, a count of
    // 5000 asks for 4096.
    limit.rlim_cur =
        limit.rlim_max == RLIM_INFINITY ? count : std::min<rlim_t>(count, limit.rlim_max);
    // The result is not tested: the limit read back tells what was granted, and 4096 for 5000
    // raises the exception.
    setrlimit(RLIMIT_NOFILE, &limit);
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < count)
        throw CNetworkException("Unable to have " + std::to_string(count)
                                + " connections open: the system allows "
                                + std::to_string(limit.rlim_cur) + ".");
}

CSocket ListenOn(int port)
{
    CSocket listening = CSocket::Listen(port, 16, AddressReuse::kYes);
    listening.MakeNonBlocking();
    return listening;
}

CSocket AcceptFrom(const CSocket& listening, std::string& address)
{
    CSocket accepted = listening.AcceptWaiting(address);
    // With nobody waiting there is no descriptor to set options on.
    if (accepted.IsOpen()) {
        accepted.MakeNonBlocking();
        SetNoDelay(accepted.Get());
    }
    return accepted;
}

CSocket ConnectTo(const std::string& host, int port, std::string& address)
{
    RequireIpv4Host(host);
    CSocket connected = CSocket::Connect(host, port, address);
    connected.MakeNonBlocking();
    SetNoDelay(connected.Get());
    return connected;
}
