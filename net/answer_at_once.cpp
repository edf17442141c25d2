/*
 * Turns quick acknowledgements on only where TCP_NODELAY could be set.
 */
#include "net/answer_at_once.h"

#include "net/socket_options.h"

void AnswerAtOnce(CNetStream& stream)
{
    if (SetNoDelay(stream.sock))
        stream.quickAck = true;
}
