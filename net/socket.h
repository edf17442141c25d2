#ifndef NET_SOCKET_H
#define NET_SOCKET_H

#include <string>

// Whether a listening socket's port may be taken again at once after a
// connection on it has ended (SO_REUSEADDR), rather than about a minute
// later (TIME-WAIT). The referee's ports do; the two game programs set no
// socket option, so theirs never do.
enum class AddressReuse { kNo, kYes };

// An IPv4 TCP socket with one owner, which closes it: it can be moved,
// never copied, so no descriptor is closed twice. Every socket it makes is
// closed on exec. Its failures raise CNetworkException with a fixed text
// followed by the system's (the game programs' texts).
class CSocket {
public:
    CSocket() = default;
    // Takes descriptor over (-1: none).
    explicit CSocket(int descriptor) : fd(descriptor) {}
    CSocket(const CSocket&) = delete;
    CSocket& operator=(const CSocket&) = delete;
    CSocket(CSocket&& other) noexcept : fd(other.Release()) {}
    CSocket& operator=(CSocket&& other) noexcept;
    ~CSocket() { Close(); }

    // A new socket; an empty one when the system gives none (errno says
    // why).
    static CSocket Tcp();
    // A socket listening on port (its low 16 bits; 0: one the system
    // chooses) of every local interface, with room for backlog connections
    // waiting to be accepted. Raises "Unable to create a socket: ",
    // "Unable to bind to port PORT: " or "Unable to listen: ".
    static CSocket Listen(int port, int backlog, AddressReuse reuse);
    // Resolves host (a name or a dotted-decimal address) and connects to it
    // on port; address gets the dotted-decimal address connected to once
    // it is resolved. Raises "Unable to resolve HOST.", "HOSTdoesn't seem
    // to be an IPv4 address.", "Unable to create a socket: " or "Unable to
    // connect :".
    static CSocket Connect(const std::string& host, int port, std::string& address);

    // The next connection waiting on this listening socket, waited for
    // when the socket blocks; peerAddress gets its dotted-decimal address.
    // Raises "Unable to accept connection: ".
    CSocket Accept(std::string& peerAddress) const;
    // The same for a socket that does not block: an empty socket when no
    // connection waits, or when one went away before it was taken (neither
    // ends the listening).
    CSocket AcceptWaiting(std::string& peerAddress) const;
    // Binds to port (its low 16 bits; 0: one the system chooses) of every
    // local interface; false when that fails (errno says why).
    bool Bind(int port) const;
    // The port the socket is bound to, or 0 when it has none.
    int LocalPort() const;
    // Every later call on the socket returns at once instead of waiting.
    // Raises "Unable to set up a socket: ".
    void MakeNonBlocking() const;

    bool IsOpen() const { return fd >= 0; }
    int Get() const { return fd; }
    // Closes the descriptor held, if any, and holds descriptor instead.
    void Reset(int descriptor);
    // Gives the descriptor up to the caller, who closes it.
    int Release();
    void Close();

private:
    int fd = -1;
};

#endif
