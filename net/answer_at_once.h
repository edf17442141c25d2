#ifndef NET_ANSWER_AT_ONCE_H
#define NET_ANSWER_AT_ONCE_H

#include "net/net_stream.h"

// For our programs that answer within milliseconds (not the two game
// programs, which set no socket option): what they send leaves at once
// (TCP_NODELAY), and what they receive is acknowledged at once, so that a
// peer that writes a frame in several small sends is not held back by a
// delayed acknowledgement (about 40 ms each time). Call once the stream is
// open. A socket that is not TCP (a test's socket pair) is left as it is.
void AnswerAtOnce(CNetStream& stream);

#endif
