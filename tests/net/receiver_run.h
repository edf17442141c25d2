#ifndef TESTS_NET_RECEIVER_RUN_H
#define TESTS_NET_RECEIVER_RUN_H

#include <pthread.h>

#include <memory>

#include <gtest/gtest.h>

#include "net/net_stream.h"
#include "net/receiver.h"
#include "tests/net/net_test_util.h"

// Runs the receiving thread on a stream over fd (which the stream closes),
// with a fresh queue in receivedMessages, until Join; then gives the
// program's globals back.
class ReceiverRun {
public:
    ReceiverRun(int fd, bool stopped) : programQueue(receivedMessages), programStream(netStream)
    {
        netStream = new CPairStream(fd);
        netStream->stop = stopped;
        receivedMessages = new CMessageQueue;
        EXPECT_EQ(0, pthread_create(&thread, nullptr, ReceiverThread, nullptr));
    }
    ReceiverRun(const ReceiverRun&) = delete;
    ReceiverRun& operator=(const ReceiverRun&) = delete;
    ~ReceiverRun()
    {
        Join();
        delete receivedMessages;
        receivedMessages = programQueue;
        delete netStream;
        netStream = programStream;
    }

    CMessageQueue& Queue() { return *receivedMessages; }

    // Waits for the thread to end and takes what it queued.
    void Join()
    {
        if (joined)
            return;
        pthread_join(thread, nullptr);
        joined = true;
        receivedMessages->TakeAll(*taken);
    }

    pthread_t thread;
    // What the thread queued, taken at Join.
    std::unique_ptr<CTakenMessages> taken{new CTakenMessages};

private:
    CMessageQueue* programQueue;
    CNetStream* programStream;
    bool joined = false;
};

#endif
