#ifndef NET_IPV4_HOST_H
#define NET_IPV4_HOST_H

#include <string>

// The game speaks IPv4 only. A host given as an IPv6 address (it has a
// colon, which no host name and no IPv4 address has) is refused by our own
// programs with a line saying so, rather than failing to resolve: raises
// CNetworkException "IPv6 addresses are not supported: HOST".
void RequireIpv4Host(const std::string& host);

#endif
