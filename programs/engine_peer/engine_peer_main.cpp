// engine_peer: plays one side of a game against a player's server or client
// window over the game protocol, a UCI chess engine choosing its moves.
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <ostream>
#include <string>

#include "chess/board.h"
#include "command_line/program_main.h"
#include "engine/engine_error.h"
#include "engine/engine_path.h"
#include "engine/uci_engine.h"
#include "engine_peer_options/engine_levels.h"
#include "engine_peer_options/peer_options.h"
#include "game/game_record.h"
#include "game/record_writer.h"
#include "game/resumable_record.h"
#include "net/answer_at_once.h"
#include "net/client_stream.h"
#include "net/ipv4_host.h"
#include "net/net_exception.h"
#include "net/server_stream.h"
#include "net/socket.h"
#include "net/socket_options.h"
#include "notation/notation.h"
#include "output/bounded_output.h"
#include "output/output_stream.h"
#include "programs/engine_peer/peer_clock.h"
#include "programs/engine_peer/peer_game.h"

namespace {

// The referee's events feed on host, when options name one: a feed that
// cannot be reached is said, and the engine keeps its own clock.
CSocket FeedOf(const CPeerOptions& options, const std::string& host, std::ostream& out)
{
    if (options.eventsPort == 0)
        return CSocket();
    try {
        std::string address;
        CSocket feed = CSocket::Connect(host, options.eventsPort, address);
        SetNoDelay(feed.Get());
        return feed;
    } catch (const CNetworkException& failure) {
        out << "No clock from the referee's events on port " << options.eventsPort << " ("
            << failure.message << "): the engine keeps its own." << std::endl;
        return CSocket();
    }
}

int Run(const CPeerOptions& options)
{
    // A standard output that has gone away (`| head`) must not end the
    // game: what cannot be written is dropped, and the game goes on.
    std::signal(SIGPIPE, SIG_IGN);
    // The game's lines wait in a bounded buffer, dropped past it: an output
    // that nobody reads (a pipe, a terminal stopped with Ctrl-S) never
    // holds the game back.
    CBoundedOutput output(STDOUT_FILENO);
    COutputStream out(output);
    // A game resumed is read, and refused when it cannot go on, before the
    // engine starts or anything connects.
    CResumableGame resumed;
    if (!options.resume.empty())
        resumed = ReadResumableRecord(options.resume);
    RequireRecordFolder(options.pgn);
    if (!options.server)
        RequireIpv4Host(options.host);
    // The engine is started first: a missing one is reported before the
    // player's window has connected.
    const std::string path = FindEngine(options.engine, std::getenv("PATH"));
    CUciEngine engine({path}, options.skill);
    out << "Engine: " << engine.Name() << " (" << path << ")" << std::endl;
    for (const std::string& notice : engine.Notices())
        out << notice << std::endl;
    if (!options.level.empty())
        out << "Level: " << options.level << " (skill " << options.skill << ", "
            << options.movetimeMs << " ms a move)." << std::endl;

    std::unique_ptr<CNetStream> stream;
    if (options.server) {
        stream.reset(new CServerStream(options.port));
        out << "Waiting for a client on port " << options.port << std::endl;
    } else {
        stream.reset(new CClientStream(options.port, options.host));
    }
    stream->Open();
    AnswerAtOnce(*stream);
    const int colour = options.server ? COLOUR_WHITE : COLOUR_BLACK;
    out << "Connected to " << stream->peer << "; the engine plays " << ColourName(colour) << "."
        << std::endl;

    CPgnTags tags = options.resume.empty() ? GameTags(std::time(nullptr)) : resumed.tags;
    (colour == COLOUR_WHITE ? tags.white : tags.black) =
        EnginePlayerName(engine.Name(), options.level);
    CGameRecord record(tags, options.pgn);
    record.Write();
    CRecordWriter writer(record);
    std::unique_ptr<CPeerClock> clock;
    if (options.clock) {
        clock.reset(
            new CPeerClock(*options.clock, colour,
                           FeedOf(options, options.server ? stream->peer : options.host, out)));
        out << "The engine plays on the clock, " << options.clock->Text()
            << (clock->FromFeed() ? ", as the referee keeps it." : ", as it keeps it itself.")
            << std::endl;
    }
    CPeerGame game(*stream, engine, colour, options.movetimeMs, out, writer, clock.get());
    if (!options.resume.empty()) {
        game.Resume(resumed.moves);
        out << "The game of " << options.resume << " goes on after its " << resumed.moves.size()
            << " moves; " << ColourName(resumed.turn) << " to move." << std::endl;
    }
    game.Play();
    out << "The peer has left." << std::endl;
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // A failure is reported once the engine and the stream are gone, the
    // engine reaped.
    return ProgramMain(argc, argv, PEER_NAME, PeerHelp, DescribePeerLine, Run);
}
