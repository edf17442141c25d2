#ifndef NET_NET_EXCEPTION_H
#define NET_NET_EXCEPTION_H

#include <string>

// What a failing network operation met.
enum class NetFailure {
    kFailed,    // any failure but the one below
    kPeerLeft,  // the peer closed or reset the connection
};

// Raised by every failing network operation; thrown and caught by value.
class CNetworkException {
public:
    explicit CNetworkException(const std::string& text,
                               NetFailure failureKind = NetFailure::kFailed)
        : message(text), kind(failureKind)
    {
    }

    std::string message;
    NetFailure kind;
};

#endif
