/*
 * Walks the system's interface list and collects the distinct addresses that pass its filters as
 * text.
 */
#include "net/lan_addresses.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>

std::vector<std::string> LanAddresses()
{
    std::vector<std::string> found;
    ifaddrs* list = nullptr;
    // A failed query gives an empty result, just as having no matching interface does.
    if (getifaddrs(&list) != 0)
        return found;
    for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        // An interface may carry no address, so the pointer is tested before its family.
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET)
            continue;
        if (!(entry->ifa_flags & IFF_UP) || (entry->ifa_flags & IFF_LOOPBACK))
            continue;
        char text[INET_ADDRSTRLEN];
        const in_addr& address = reinterpret_cast<sockaddr_in*>(entry->ifa_addr)->sin_addr;
        if (!inet_ntop(AF_INET, &address, text, sizeof text))
            continue;
        if (std::find(found.begin(), found.end(), text) == found.end())
            found.push_back(text);
    }
    // The strings in found are copies and outlive the list.
    freeifaddrs(list);
    return found;
}
