/*
 * Drains a listening socket in one call, until nothing is waiting or accepting fails.
 */
#include "programs/referee/accept_waiting.h"

#include <utility>

#include "net/net_exception.h"
#include "programs/referee/sockets.h"

void AcceptWaiting(CSocket& port, const std::string& portName, CEvents& said,
                   const std::function<void(CSocket&& accepted, const std::string& address)>& take)
{
    for (;;) {
        std::string address;
        CSocket accepted;
        try {
            accepted = AcceptFrom(port, address);
        } catch (const CNetworkException& failure) {
            // Closed before the notice is queued; the connections taken earlier in this call stay
            // with take.
            port.Close();
            said.push_back(CNoticeEvent{"The " + portName + " port is closed: " + failure.message});
            return;
        }
        // A socket that is not open means nobody else is waiting.
        if (!accepted.IsOpen())
            return;
        take(std::move(accepted), address);
    }
}
