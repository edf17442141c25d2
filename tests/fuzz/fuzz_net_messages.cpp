// Feeds arbitrary bytes, as a peer would send them, through the receiving
// path of a program: the real receiving thread reads frames from a socket
// and queues the game messages, while the harness, standing for the GLUT
// side, drains the queue, applies every message to a board and answers each
// move it applied with a move message, so the stream is written while it is
// read, as in a game. The peer writes the input, closes its sending side and
// reads what it is sent until our side closes. Each input leaves no thread,
// descriptor or memory behind.

#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "chess/board.h"
#include "net/net_stream.h"
#include "net/receiver.h"
#include "tests/support/open_descriptors.h"
#include "tests/support/pair_stream.h"

namespace {

// The peer: writes every byte without ever blocking, reading and dropping
// whatever it is sent meanwhile; once all is written it closes its sending
// side, and it ends when our side has closed.
void RunPeer(int fd, const uint8_t* bytes, size_t size)
{
    size_t written = 0;
    if (size == 0)
        shutdown(fd, SHUT_WR);
    for (;;) {
        pollfd watch = {fd, (short)(POLLIN | (written < size ? POLLOUT : 0)), 0};
        if (poll(&watch, 1, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (written < size && (watch.revents & POLLOUT)) {
            ssize_t sent = send(fd, bytes + written, size - written, MSG_DONTWAIT | MSG_NOSIGNAL);
            if (sent > 0)
                written += (size_t)sent;
            else if (sent < 0 && errno != EAGAIN && errno != EINTR)
                written = size;  // our side is gone
            if (written == size)
                shutdown(fd, SHUT_WR);
        }
        if (watch.revents & (POLLIN | POLLHUP | POLLERR)) {
            char scratch[4096];
            if (recv(fd, scratch, sizeof scratch, MSG_DONTWAIT) == 0)
                break;  // our side has closed
        }
    }
    close(fd);
}

// The wake-up the queue asks for, standing for the synthetic expose that
// wakes the GLUT loop: the drain sleeps until it comes.
struct CWakeUp {
    std::mutex lock;
    std::condition_variable signal;
    bool asked = false;

    static void Hook(void* context)
    {
        CWakeUp& wake = *static_cast<CWakeUp*>(context);
        std::lock_guard<std::mutex> guard(wake.lock);
        wake.asked = true;
        wake.signal.notify_one();
    }

    void Wait()
    {
        std::unique_lock<std::mutex> guard(lock);
        signal.wait(guard, [this] { return asked; });
        asked = false;
    }
};

// The GLUT side: sleeps until the queue asks to be drained, takes what it
// queued, applies it in order and answers every applied move, until the
// receiver has recorded its end (messages taken with the end came before
// it). The queue never holds more than its capacity, and no input can make
// the receiving thread run out of memory.
void Drain(CMessageQueue& queue, CBoard& board, CNetStream& stream, CWakeUp& wake)
{
    bool answering = true;
    for (;;) {
        wake.Wait();
        if (queue.Queued() > CMessageQueue::CAPACITY)
            abort();
        static CTakenMessages taken;  // one input at a time
        queue.TakeAll(taken);
        for (size_t i = 0; i < taken.count; ++i) {
            const CReceivedMessage& message = taken.messages[i];
            if (!ApplyReceived(message, board) || !answering)
                continue;
            const unsigned char answer[2] = {message.payload[1], message.payload[0]};
            try {
                stream << CNetMessage(MSG_MOVE, 2, answer);
            } catch (const CNetworkException&) {
                answering = false;
            }
        }
        if (taken.failure.kind == CReceiveFailure::Kind::kOutOfMemory)
            abort();
        if (taken.failure.kind != CReceiveFailure::Kind::kNone)
            return;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    // Made once, since its constructor asks the resolver; each input gives it
    // a descriptor of its own.
    static CPairStream stream(-1);
    const std::set<int> descriptorsBefore = OpenDescriptors();
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0)
        return 0;
    stream.sock = fds[0];
    netStream = &stream;
    CMessageQueue* programQueue = receivedMessages;
    receivedMessages = new CMessageQueue;
    CWakeUp wake;
    receivedMessages->SetWakeHook(CWakeUp::Hook, &wake);

    std::thread peer(RunPeer, fds[1], bytes, size);
    pthread_t receiver;
    if (pthread_create(&receiver, nullptr, ReceiverThread, nullptr) != 0)
        abort();
    CBoard board;
    Drain(*receivedMessages, board, stream, wake);
    pthread_join(receiver, nullptr);
    close(fds[0]);  // the peer sees our side close and ends
    stream.sock = -1;
    peer.join();

    delete receivedMessages;
    receivedMessages = programQueue;
    netStream = nullptr;
    if (OpenDescriptors() != descriptorsBefore)
        abort();  // a descriptor of this input outlived it
    return 0;
}
