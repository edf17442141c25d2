#ifndef TESTS_NET_SEND_SEAM_H
#define TESTS_NET_SEND_SEAM_H

#include <cstddef>

// A seam over send(2) for the stream tests, which are linked with
// --wrap=send: every send the stream makes passes through it. It counts the
// calls that wrote fewer bytes than they were asked to, and can cap how many
// bytes one call hands on to the system, which then really writes only
// those: the caller sees a short write. It also counts every call.

// Caps each later send at bytesPerCall bytes; 0 lifts the cap.
void CapSends(size_t bytesPerCall);

// Sends that wrote fewer bytes than asked since the last reset.
int ShortSends();
void ResetShortSends();
// Sends made since the last reset, whatever they wrote.
int Sends();

// Lifts the cap and resets the count for the life of the object.
class CSendSeamScope {
public:
    explicit CSendSeamScope(size_t bytesPerCall = 0)
    {
        ResetShortSends();
        CapSends(bytesPerCall);
    }
    ~CSendSeamScope() { CapSends(0); }
    CSendSeamScope(const CSendSeamScope&) = delete;
    CSendSeamScope& operator=(const CSendSeamScope&) = delete;
};

#endif
