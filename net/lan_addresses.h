#ifndef NET_LAN_ADDRESSES_H
#define NET_LAN_ADDRESSES_H

#include <string>
#include <vector>

// The IPv4 addresses of this machine's network interfaces that are up, but
// not the loopback ones: those a client on another machine can connect to,
// in dotted-decimal text, each once, in the interfaces' order.
std::vector<std::string> LanAddresses();

#endif
