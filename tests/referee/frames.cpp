/*
 * Builds the byte streams the referee tests send: type and length in four bytes each, then the
 * payload, with + joining frames.
 */
#include "tests/referee/frames.h"

#include "chess/board.h"
#include "fixtures/square_names.h"

// Most significant byte first: 65537 becomes 0, 1, 0, 1.
static void Put(Bytes& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back((unsigned char)(value >> shift));
}

Bytes Frame(uint32_t type, uint32_t length, const Bytes& payload)
{
    Bytes out;
    Put(out, type);
    Put(out, length);
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

Bytes Frame(uint32_t type, const Bytes& payload)
{
    return Frame(type, (uint32_t)payload.size(), payload);
}

Bytes Move(const std::string& from, const std::string& to)
{
    return Frame(1, {SquareNamed(from), SquareNamed(to)});
}

Bytes Kind(int32_t kind)
{
    Bytes payload;
    // The cast keeps a negative kind's bits: -7 goes out as ff ff ff f9.
    Put(payload, (uint32_t)kind);
    return Frame(2, payload);
}

Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
