#include "net/answer_at_once.h"

void AnswerAtOnce(CNetStream& stream)
{
    if (SetNoDelay(stream.sock))
        stream.quickAck = true;
}
