"""Start-up faults: missing and huge images, a refused connection, bad
ports typed at the dialogue.
"""
import os
import tempfile

from checks import ARGS, check, liveness
from games import Game
from peer_wire import free_port
from programs import identity, run_alone


def scenario_no_images():
    """A server that finds no images says so once connected and ends."""
    with tempfile.TemporaryDirectory() as empty, Game(server_dir=empty, show=False) as game:
        check(game.server.wait(liveness(10)) == 1, "the server did not end with status 1")
        check(game.server.stderr() == "Unable to load texture.\n",
              "server stderr %r" % game.server.stderr())
        check(game.client.wait(liveness(10)) == 1, "the client did not end with status 1")
        game.client.check_stderr()
        game.check_transcripts("", "Connection lost.\n")


def scenario_huge_image():
    """A server whose board image declares 26800 x 26800 pixels (a valid,
    2 MB file of black pixels) refuses it as it refuses any image it cannot
    load, and ends; the client sees the connection lost."""
    import shutil
    import struct
    import zlib

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data)))

    def blank_png(path, width, height):
        # RGB rows of zero bytes, each after its zero filter byte: one
        # compressed block of zeros, ended by a full flush so that it decodes
        # the same anywhere, stands for all of them.
        total = height * (1 + 3 * width)
        block = 1 << 16
        compressor = zlib.compressobj(9, zlib.DEFLATED, -15)
        piece = compressor.compress(bytes(block)) + compressor.flush(zlib.Z_FULL_FLUSH)
        compressor = zlib.compressobj(9, zlib.DEFLATED, -15)
        last = compressor.compress(bytes(total % block)) + compressor.flush()
        adler = (total % 65521) << 16 | 1  # of zero bytes only
        stream = b"\x78\xda" + piece * (total // block) + last + struct.pack(">I", adler)
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n")
            f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
            f.write(chunk(b"IDAT", stream))
            f.write(chunk(b"IEND", b""))

    with tempfile.TemporaryDirectory() as root:
        os.mkdir(os.path.join(root, "images"))
        blank_png(os.path.join(root, "images", "board1.png"), 26800, 26800)
        shutil.copy(os.path.join(ARGS.root, "images", "chess1.png"),
                    os.path.join(root, "images", "chess1.png"))
        with Game(server_dir=root, show=False) as game:
            status = game.server.wait(liveness(30))
            check(status == 1, "the server ended with status %r, not 1" % status)
            check(game.server.stderr() == "Unable to load texture.\n",
                  "server stderr %r" % game.server.stderr())
            status = game.client.wait(liveness(10))
            check(status == 1, "the client ended with status %r, not 1" % status)
            game.client.check_stderr()
            game.check_transcripts("", "Connection lost.\n")


def scenario_refused():
    port = free_port()  # bound and closed again: nobody listens there
    status, out, err = run_alone(ARGS.client, "127.0.0.1\n%d\n" % port)
    name, address = identity()
    check(status == 1, "status %r" % status)
    check(out == ("Entrez le IP auquel se connecter:\n"
                  'Entrez le port auquel se connecter: Je suis "%s" a %s\n\n'
                  "Unable to connect :Connection refused\n" % (name, address)),
          "client transcript %r" % out)
    check(err == "", "stderr %r" % err)


def scenario_bad_port():
    cases = [
        (ARGS.server, "abc\n", "Entrez le port a ecouter: "),
        (ARGS.server, "", "Entrez le port a ecouter: "),
        (ARGS.server, "99999999999\n", "Entrez le port a ecouter: "),
        (ARGS.client, "127.0.0.1\nport\n",
         "Entrez le IP auquel se connecter:\nEntrez le port auquel se connecter: "),
        (ARGS.client, "127.0.0.1\n",
         "Entrez le IP auquel se connecter:\nEntrez le port auquel se connecter: "),
    ]
    # A port whose low 16 bits are 0 would let the server listen on a port
    # of the system's choice that nobody is told, and the client try port 0.
    for port in ("0", "65536", "-65536"):
        cases += [
            (ARGS.server, port + "\n", "Entrez le port a ecouter: "),
            (ARGS.client, "127.0.0.1\n%s\n" % port,
             "Entrez le IP auquel se connecter:\nEntrez le port auquel se connecter: "),
        ]
    for binary, answers, prompts in cases:
        status, out, err = run_alone(binary, answers)
        what = "%s with %r" % (os.path.basename(binary), answers)
        check(status == 1, "%s: status %r" % (what, status))
        check(out == prompts + "Invalid port number.\n", "%s: transcript %r" % (what, out))
        check(err == "", "%s: stderr %r" % (what, err))
