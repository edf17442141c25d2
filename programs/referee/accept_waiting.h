#ifndef PROGRAMS_REFEREE_ACCEPT_WAITING_H
#define PROGRAMS_REFEREE_ACCEPT_WAITING_H

#include <functional>
#include <string>

#include "net/socket.h"
#include "game_events/game_events.h"

// Takes every connection waiting on port (non-blocking, as the referee's
// listening sockets are) and hands each to take with the peer's address;
// take seats it or lets it close. A port that fails is closed for the rest
// of the game with a notice naming it ("The events port is closed: ...").
void AcceptWaiting(CSocket& port, const std::string& portName, CEvents& said,
                   const std::function<void(CSocket&& accepted, const std::string& address)>& take);

#endif
