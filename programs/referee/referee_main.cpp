// referee: stands between a game's server and client, relays their game
// unchanged, prints its scoresheet and keeps its record; spectators may
// watch it.
#include <unistd.h>

#include <csignal>
#include <ctime>
#include <string>

#include "command_line/program_main.h"
#include "game/game_record.h"
#include "game/record_writer.h"
#include "net/net_exception.h"
#include "output/bounded_output.h"
#include "output/output_stream.h"
#include "programs/referee/judge.h"
#include "programs/referee/record_keeper.h"
#include "programs/referee/referee_options.h"
#include "programs/referee/relay.h"
#include "programs/referee/sockets.h"

namespace {

int Run(const CRefereeOptions& options)
{
    // A standard output that has gone away (its terminal or pipe closed)
    // must not end the game: its writes fail and the relay goes on.
    std::signal(SIGPIPE, SIG_IGN);
    // Nor one that nobody reads (a pipe, a terminal stopped with Ctrl-S):
    // the scoresheet's lines wait in a bounded buffer, and are dropped
    // past it, while the relay goes on.
    CBoundedOutput output(STDOUT_FILENO);
    COutputStream lines(output);
    RequireRecordFolder(options.pgnPath);
    CSeats seats;
    seats.seats = (size_t)options.maxSpectators;
    // Every seat a connection, and the program's own descriptors besides.
    AllowDescriptors(seats.seats + 32);
    // Every port is taken before the server is joined: a port that cannot
    // be had is reported before any player has seen the referee.
    CSocket clientPort(ListenOn(options.listenPort));
    CSocket watchPort(options.watchPort != 0 ? ListenOn(options.watchPort) : CSocket());
    CSocket eventsPort(options.eventsPort != 0 ? ListenOn(options.eventsPort) : CSocket());
    std::string serverAddress;
    CSocket server(ConnectTo(options.serverHost, options.serverPort, serverAddress));
    lines << "Connected to the server (white) at " << serverAddress << " port "
          << options.serverPort << "; waiting for the client (black) on port " << options.listenPort
          << "." << std::endl;
    if (options.watchPort != 0)
        lines << "Spectators may watch on port " << options.watchPort << "." << std::endl;

    CPgnTags tags = GameTags(std::time(nullptr));
    tags.white = options.white;
    tags.black = options.black;
    CGameRecord record(tags, options.pgnPath);
    record.Write();
    CRecordWriter writer(record);
    CRecordKeeper keeper(writer);
    CJudge judge(keeper);
    CRelay relay(server.Release(), clientPort.Release(), watchPort.Release(), judge, lines, seats);
    relay.Run();
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    return ProgramMain(argc, argv, REFEREE_NAME, RefereeHelp, DescribeRefereeLine, Run);
}
