/*
 * Checks how CNetMessage stores its header and owns its payload. Header fields are compared as raw
 * bytes and through the accessors. Payload tests compare contents after construction, and pointers
 * where a buffer must change hands without a copy. Payload() reads GetLength() bytes from data, so
 * those checks rely on the length too.
 */
#include "net/net_message.h"

#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/net/net_test_util.h"

namespace {

// Gives the bytes in memory order, so a field left in little-endian host order would show up
// reversed.
std::vector<unsigned char> BytesOf(const uint32_t& field)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(&field);
    return std::vector<unsigned char>(p, p + 4);
}

TEST(NetMessage, HeaderFieldsAreHeldBigEndian)
{
    CNetMessage message;
    EXPECT_EQ(0u, message.GetType());
    EXPECT_EQ(0u, message.GetLength());
    EXPECT_EQ(nullptr, message.data);

    message.SetType(0x01020304);
    message.SetLength(0xA0B0C0D0);
    EXPECT_EQ((std::vector<unsigned char>{1, 2, 3, 4}), BytesOf(message.type));
    EXPECT_EQ((std::vector<unsigned char>{0xA0, 0xB0, 0xC0, 0xD0}), BytesOf(message.length));
    EXPECT_EQ(0x01020304u, message.GetType());
    EXPECT_EQ(0xA0B0C0D0u, message.GetLength());
}

TEST(NetMessage, ConstructorCopiesTheSource)
{
    unsigned char source[3] = {7, 8, 9};
    CNetMessage message(MSG_MOVE, 2, source);
    source[0] = 0;
    EXPECT_EQ(1u, message.GetType());
    EXPECT_EQ((std::vector<unsigned char>{7, 8}), Payload(message));

    // The length is stored even without a source, so it can announce 40 bytes while data is null.
    CNetMessage noSource(5, 40, nullptr);
    EXPECT_EQ(40u, noSource.GetLength());
    EXPECT_EQ(nullptr, noSource.data);
}

// A message owns its payload: a copy would release the same buffer twice.
static_assert(!std::is_copy_constructible<CNetMessage>::value
                  && !std::is_copy_assignable<CNetMessage>::value,
              "a message cannot be copied");

TEST(NetMessage, MoveAssignmentReleasesTheOldPayload)
{
    const unsigned char bytes[4] = {1, 2, 3, 4};
    CNetMessage assigned(MSG_PROMOTION, 4, bytes);

    // Going through a reference keeps compilers from warning about a direct self-move.
    CNetMessage& alias = assigned;
    assigned = std::move(alias);  // self-assignment keeps the payload
    EXPECT_EQ((std::vector<unsigned char>{1, 2, 3, 4}), Payload(assigned));

    CNetMessage empty;
    assigned = std::move(empty);  // releases the old payload (ASan reports a leak if not)
    EXPECT_EQ(nullptr, assigned.data);
    EXPECT_EQ(0u, assigned.GetLength());
}

TEST(NetMessage, MovesHandThePayloadOver)
{
    const unsigned char bytes[2] = {0x12, 0x34};
    CNetMessage source(MSG_MOVE, 2, bytes);
    // Kept before the move nulls source.data; the same address must turn up in moved and then in
    // target.
    unsigned char* payload = source.data;
    CNetMessage moved(std::move(source));
    EXPECT_EQ(payload, moved.data);
    EXPECT_EQ(nullptr, source.data);
    EXPECT_EQ(0u, source.GetLength());

    CNetMessage target(3, 2, bytes);
    target = std::move(moved);
    EXPECT_EQ(payload, target.data);
    EXPECT_EQ(MSG_MOVE, (int)target.GetType());
}

TEST(NetMessage, TakePayloadReplacesTheOldBuffer)
{
    const unsigned char bytes[2] = {1, 2};
    CNetMessage message(MSG_MOVE, 2, bytes);
    // TakePayload is given no length: the stored 2 stays, so the new buffer has to hold 2 bytes.
    // The message owns it afterwards, so the test does not delete it.
    unsigned char* buffer = new unsigned char[2]{5, 6};
    message.TakePayload(buffer);  // the old payload is released
    EXPECT_EQ(buffer, message.data);
    EXPECT_EQ((std::vector<unsigned char>{5, 6}), Payload(message));
}

}  // namespace
