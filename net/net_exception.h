#ifndef NET_NET_EXCEPTION_H
#define NET_NET_EXCEPTION_H

#include <string>

// Raised by every failing network operation; thrown and caught by value.
class CNetworkException {
public:
    explicit CNetworkException(const std::string& text) : message(text) {}

    std::string message;
};

#endif
