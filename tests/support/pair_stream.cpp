/*
 * Adopts a ready descriptor by storing it in sock.
 */
#include "tests/support/pair_stream.h"

CPairStream::CPairStream(int fd) : CNetStream(0, "") { sock = fd; }

void CPairStream::Open() {}
