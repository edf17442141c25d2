#ifndef TESTS_REFEREE_RELAY_GAME_H
#define TESTS_REFEREE_RELAY_GAME_H

#include <atomic>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/game_record.h"
#include "game/record_writer.h"
#include "programs/referee/judge.h"
#include "programs/referee/record_keeper.h"
#include "programs/referee/relay.h"
#include "tests/referee/frames.h"
#include "tests/referee/recording_keeper.h"

// A relay running on a thread of its own between the test's two ends over
// loopback: white is connected from the start, black joins when asked, and
// spectators and views of the events feed when asked.
class CRelayGame {
public:
    // relayBuffers: when not 0, the relay's sockets to the players send
    // from a buffer of that many bytes and receive into one of 4 MiB, so
    // that little waits on the way to a side that does not read, and much
    // can wait unread in the relay; the test's white end then receives
    // into one of that many bytes. sheet: the moves go to a real
    // scoresheet (with no record file) rather than to keeper. resumed: the
    // frames of a game resumed (CRelay::Resume).
    explicit CRelayGame(bool spectatorPort = false, const CSeats& seats = CSeats(),
                        int relayBuffers = 0, bool sheet = false, const Bytes& resumed = Bytes());
    CRelayGame(const CRelayGame&) = delete;
    CRelayGame& operator=(const CRelayGame&) = delete;
    // Closes the test's ends still open and waits for the relay.
    ~CRelayGame();

    // Connects black; returns the test's end.
    int JoinBlack();
    // Connects a spectator; a receive buffer of rcvbuf bytes when not 0,
    // from the loopback address from when given.
    int Spectate(int rcvbuf = 0, const char* from = nullptr);
    // Connects a view to the events port; a receive buffer of rcvbuf bytes
    // when not 0.
    int View(int rcvbuf = 0);
    // Connects another client to the client port; returns the test's end.
    int ConnectClient();
    // The test's end of side closes, with a reset when reset is true.
    void Leave(int side, bool reset = false);
    // Waits for the relay to end; returns the side that left.
    int Finish();
    // Waits at most timeoutMs for the relay to end; true when it has.
    bool EndsWithin(int timeoutMs);
    // The relay's lines, once it has ended.
    std::vector<std::string> Lines() const;

    int white = -1;
    int black = -1;
    CRecordingKeeper keeper;

private:
    CGameRecord record{CPgnTags(), ""};
    CRecordWriter writer{record};
    CRecordKeeper sheetKeeper{writer};
    CJudge judge;
    std::ostringstream out;
    int blackPort = 0;
    int watchPort = 0;
    int eventsPort = 0;
    std::thread relay;
    std::atomic<bool> over{false};
    int leaver = -1;
    bool finished = false;
};

// Writes all bytes (blocking).
void SendAll(int fd, const Bytes& bytes);
// Reads count bytes, or less when the stream ends or timeoutMs passes.
Bytes ReadExactly(int fd, size_t count, int timeoutMs = 10000);
// Reads and drops until the stream ends: true when it ends cleanly (not
// reset) within timeoutMs.
bool SeesEnd(int fd, int timeoutMs = 10000);
// Closes fd with a reset instead of an orderly end.
void Reset(int fd);

#endif
