/*
 * Throws for host text containing a colon; other text passes unexamined.
 */
#include "net/ipv4_host.h"

#include "net/net_exception.h"

void RequireIpv4Host(const std::string& host)
{
    if (host.find(':') != std::string::npos)
        throw CNetworkException("IPv6 addresses are not supported: " + host);
}
