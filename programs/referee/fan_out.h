#ifndef PROGRAMS_REFEREE_FAN_OUT_H
#define PROGRAMS_REFEREE_FAN_OUT_H

#include <poll.h>

#include <cstddef>
#include <string>
#include <vector>

#include "net/socket.h"
#include "programs/referee/closing.h"

// A bounded fan-out of one byte stream to readers over sockets: each reader
// receives the stream from its start (the history), then every byte added
// since, at its own pace. One copy of the stream is kept, and each reader
// only an offset into it. What a reader sends is read and dropped; one
// that ends its sending direction goes on receiving.
//
// Bounded: once the stream passes maxHistory bytes no new reader can be
// given it (the fan-out is full: its owner refuses new readers), and from
// then on only what the readers have still to take is kept. A reader that
// falls maxPending bytes behind the stream (held here or in its socket,
// whose send buffer is sendBuffer bytes) is cut off; what it was owed when
// it joined is not counted: that is the history, taken at its own pace.
//
// Sends nothing on its own: its owner adds bytes, then, after the poll,
// has each reader read and sent to (Read, Send), when the players' bytes
// have been relayed.
class CFanOut {
public:
    struct CReader {
        int fd = -1;
        int number = 0;  // the readers seated so far, this one included
        std::string address;
        size_t sent = 0;      // of the stream (counted from its start), taken
        size_t joinedAt = 0;  // the stream's end when it joined
        // Bytes to send before the stream at sent (see ReplaceTail, and
        // the probe).
        std::vector<unsigned char> owed;
        bool readEnded = false;  // it ended its sending direction
    };

    // Why a reader is gone.
    enum class EGone {
        kLeft,    // it closed, or its connection failed
        kCutOff,  // maxPending bytes were waiting for it
    };
    struct CDeparture {
        int number;
        std::string address;
        EGone why;
    };

    CFanOut(size_t maxHistory, size_t maxPending, int sendBuffer);
    CFanOut(const CFanOut&) = delete;
    CFanOut& operator=(const CFanOut&) = delete;
    ~CFanOut();

    // Bytes sent to a reader that has ended its sending direction and is
    // owed nothing: a closed socket answers them with a reset, so that a
    // reader gone is seen without waiting for the stream's next bytes.
    // They must change nothing for a reader that reads them. None by
    // default: such a reader is seen gone at the next bytes.
    void SetProbe(std::vector<unsigned char> bytes) { probe = std::move(bytes); }

    // Adds bytes to the stream for every reader. Returns true when they are
    // the ones that make it full.
    bool Add(const unsigned char* bytes, size_t size);
    // Replaces the stream's last bytes, from from + keep to its end, by as
    // many new ones (bytes): a reader that has taken any of them finishes
    // the old ones first, then takes the stream again from from. The
    // history from from on must still be held.
    void ReplaceTail(size_t from, size_t keep, const unsigned char* bytes);

    // Seats a connection as a reader, owed the whole stream (the fan-out is
    // not full); returns its number.
    int Seat(CSocket connection, const std::string& address);

    // Appends a descriptor for each reader, to poll.
    void AppendPollDescriptors(std::vector<pollfd>& fds) const;
    // After the poll: reads and drops what each reader polled sent; fds
    // points at what AppendPollDescriptors appended. Readers seen gone are
    // appended to gone (and closed at the next Send).
    void Read(const pollfd* fds, std::vector<CDeparture>& gone);
    // Sends each reader what it is owed; appends to gone those that fail
    // or fall too far behind, and closes them, with those Read saw gone.
    void Send(std::vector<CDeparture>& gone);
    // Hands over every reader with what it is still owed. The bytes live
    // as long as this object.
    void TakeForClosing(std::vector<CClosing>& closing);

    bool Full() const { return full; }
    size_t End() const { return base + history.size(); }
    // Where the history held starts: the stream before it is dropped.
    size_t Start() const { return base; }
    size_t Count() const { return readers.size(); }
    // The readers seated so far, gone or not.
    int Seated() const { return seated; }
    // The readers seated from address.
    size_t CountFrom(const std::string& address) const;
    // The history held now: from the stream's start while the fan-out is
    // not full, then only what the readers have still to take.
    const std::vector<unsigned char>& History() const { return history; }

private:
    // False when the reader is gone (failed or cut off); why says which.
    bool SendTo(CReader& reader, EGone& why);
    // Drops the history every reader has taken, once it is full.
    void Trim();

    size_t maxHistory;
    size_t maxPending;
    int sendBuffer;
    std::vector<unsigned char> probe;
    std::vector<CReader> readers;
    std::vector<bool> seenGone;          // by reader, from the last Read
    std::vector<unsigned char> history;  // from base on
    size_t base = 0;
    bool full = false;
    int seated = 0;
    // What readers with owed bytes are sent at the end, in one piece.
    std::vector<std::vector<unsigned char>> closingBytes;
};

#endif
