#ifndef NET_NET_EXCEPTION_H
#define NET_NET_EXCEPTION_H

#include <string>

#include "failure/failure.h"

// What a failing network operation met.
enum class NetFailure {
    kFailed,    // any failure but the one below
    kPeerLeft,  // the peer closed or reset the connection
};

// Raised by every failing network operation; thrown and caught by value.
class CNetworkException : public CFailure {
public:
    explicit CNetworkException(const std::string& text,
                               NetFailure failureKind = NetFailure::kFailed)
        : CFailure(text), kind(failureKind)
    {
    }

    NetFailure kind;
};

#endif
