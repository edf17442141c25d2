"""A game between the real server and client over 127.0.0.1, each on its
own X server (a context manager: everything it started is ended at its
end), and a program playing a peer the scenario stands in for.
"""

from board_screen import Board, moved, report_move, wait_stable
from checks import ARGS, check, liveness
from peer_wire import move_frame  # noqa: F401 (for the scenarios)
from programs import Program, identity, start_server
from xserver import Xvfb


class Programs:
    """What a scenario starts together: a with block's end, however it
    comes, ends it all (close)."""

    def __enter__(self):
        return self

    def __exit__(self, *error):
        self.close()

    def close(self):
        raise NotImplementedError


class Game(Programs):
    """A server and a client connected over 127.0.0.1, each on its own Xvfb;
    a with block's end, however it comes, ends them."""

    def __init__(self, server_dir=None, show=True):
        """server_dir: the server's working directory (the project root by
        default). show: wait for both boards to be drawn."""
        self.xs = []
        self.programs = []
        self.server_x = self._xvfb()
        self.client_x = self._xvfb()
        self.port, self.server = start_server(
            lambda port: self._program(ARGS.server, self.server_x, "%d\n" % port,
                                       "server", server_dir))
        self.client = self._program(ARGS.client, self.client_x,
                                    "127.0.0.1\n%d\n" % self.port, "client")
        if not show:
            return
        self.server_board = Board(self.server_x, "server")
        self.client_board = Board(self.client_x, "client")
        self.server_start = wait_stable(self.server_board)
        self.client_start = wait_stable(self.client_board)

    def _xvfb(self):
        x = Xvfb()
        self.xs.append(x)
        return x

    def _program(self, binary, x, answers, name, cwd=None):
        program = Program(binary, x, answers, name, cwd)
        self.programs.append(program)
        return program

    def close(self):
        for program in self.programs:
            program.kill()
        for x in self.xs:
            x.stop()

    def expected_transcripts(self):
        name, address = identity()
        server = ('Entrez le port a ecouter: Je suis "%s" a %s\n\n'
                  "Connection recu de 127.0.0.1\n\n" % (name, address))
        client = ("Entrez le IP auquel se connecter:\n"
                  'Entrez le port auquel se connecter: Je suis "%s" a %s\n\n'
                  "Connection a 127.0.0.1\n\n" % (name, address))
        return server, client

    def quit_by_space(self, quitter, quitter_board, peer):
        quitter_board.key("space")
        check(quitter.wait(liveness(10)) == 0, "%s did not end with status 0" % quitter.name)
        status = peer.wait(liveness(10))
        check(status == 1, "%s ended with status %r, not 1" % (peer.name, status))
        for program in (quitter, peer):
            program.check_stderr()
            check(program.stderr() == "", "%s wrote on stderr: %r" % (program.name, program.stderr()))

    def check_transcripts(self, server_tail, client_tail):
        server, client = self.expected_transcripts()
        check(self.server.stdout() == server + server_tail,
              "server transcript %r" % self.server.stdout())
        check(self.client.stdout() == client + client_tail,
              "client transcript %r" % self.client.stdout())


def play_against_fake_peer(program, connection, move):
    """program has connected to the fake peer over connection: its window
    opens on the board, shows the move the peer sends and ends with status 0
    on the space bar, having sent nothing."""
    board = Board(program.x, program.name)
    start = wait_stable(board)
    connection.sendall(move_frame(*move))
    report_move(board, moved(start, *move), "move from the fake peer", since="it was sent")
    board.key("space")
    check(program.wait(liveness(10)) == 0, "%s did not end with status 0" % program.name)
    connection.settimeout(liveness(10))
    check(connection.recv(16) == b"", "%s sent a message" % program.name)
    program.check_stderr()
    check(program.stderr() == "", "%s wrote on stderr: %r" % (program.name, program.stderr()))
