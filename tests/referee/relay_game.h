#ifndef TESTS_REFEREE_RELAY_GAME_H
#define TESTS_REFEREE_RELAY_GAME_H

#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "programs/referee/judge.h"
#include "programs/referee/relay.h"
#include "tests/referee/frames.h"
#include "tests/referee/recording_keeper.h"

// A relay running on a thread of its own between the test's two ends over
// loopback: white is connected from the start, black joins when asked, and
// spectators when asked.
class CRelayGame {
public:
    explicit CRelayGame(bool spectatorPort = false);
    CRelayGame(const CRelayGame&) = delete;
    CRelayGame& operator=(const CRelayGame&) = delete;
    // Closes the test's ends still open and waits for the relay.
    ~CRelayGame();

    // Connects black; returns the test's end.
    int JoinBlack();
    // Connects a spectator; a receive buffer of rcvbuf bytes when not 0.
    int Spectate(int rcvbuf = 0);
    // The test's end of side closes, with a reset when reset is true.
    void Leave(int side, bool reset = false);
    // Waits for the relay to end; returns the side that left.
    int Finish();
    // The relay's lines, once it has ended.
    std::vector<std::string> Lines() const;

    int white = -1;
    int black = -1;
    CRecordingKeeper keeper;

private:
    CJudge judge{keeper};
    std::ostringstream out;
    int blackPort = 0;
    int watchPort = 0;
    std::thread relay;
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
