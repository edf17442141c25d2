#!/usr/bin/env python3
"""Checks the Debian package without installing it: unpacks it with dpkg -x
into a temporary root whose path has spaces, checks its files and declared
dependencies, checks how its commands find and run their programs (with
stand-in programs in a copy of the tree), and plays the unpacked commands
from another working directory against a fake peer (tests/e2e/e2e.py).

Usage: check_package.py --package DEB --commands FILE --source DIR
                        [--require COMMAND]... [--slow N]

FILE lists the installed commands, one "command program" pair a line, as
the build wrote it; --require names a command that must be among them.
"""
import argparse
import os
import re
import shutil
import socket
import stat
import subprocess
import sys
import tempfile

PROGRAM_DIR = "usr/lib/velmora"
DATA_DIR = "usr/share/velmora"
IMAGES = ("board1.png", "chess1.png")
ENGINE_COMMAND = "velmora-computer"
# The programs that run in the data folder, where images/ is; the others
# run where their command was started.
DATA_PROGRAMS = ("server", "client")


class Failure(Exception):
    pass


def check(condition, text):
    if not condition:
        raise Failure(text)


def run(args, **kwargs):
    return subprocess.run(args, capture_output=True, text=True, **kwargs)


def output(args, **kwargs):
    result = run(args, **kwargs)
    check(result.returncode == 0, "%s failed: %s" % (" ".join(args), result.stderr))
    return result.stdout


def read_commands(path, required):
    commands = {}
    with open(path) as f:
        for line in f:
            command, program = line.split()
            commands[command] = program
    for command in ("velmora-server", "velmora-client") + tuple(required):
        check(command in commands, "the build installs no %s" % command)
    return commands


def files_under(root):
    found = set()
    for folder, _, names in os.walk(root):
        for name in names:
            found.add(os.path.relpath(os.path.join(folder, name), root))
    return found


def check_contents(root, commands, source):
    expected = {"usr/bin/" + c for c in commands}
    expected |= {PROGRAM_DIR + "/" + p for p in commands.values()}
    expected |= {DATA_DIR + "/images/" + i for i in IMAGES}
    found = files_under(root)
    check(found == expected, "package files: missing %s, unexpected %s"
          % (sorted(expected - found), sorted(found - expected)))
    for command, program in commands.items():
        path = os.path.join(root, "usr/bin", command)
        with open(path, "rb") as f:
            check(f.readline() == b"#!/bin/sh\n", "%s is not a sh script" % command)
        check(run(["sh", "-n", path]).returncode == 0, "%s does not parse" % command)
        binary = os.path.join(root, PROGRAM_DIR, program)
        with open(binary, "rb") as f:
            check(f.read(4) == b"\x7fELF", "%s is not an ELF file" % program)
        for path in (os.path.join(root, "usr/bin", command), binary):
            mode = os.stat(path).st_mode
            check(mode & 0o755 == 0o755 and not mode & 0o022,
                  "%s has mode %o" % (path, stat.S_IMODE(mode)))
    for image in IMAGES:
        with open(os.path.join(root, DATA_DIR, "images", image), "rb") as packaged, \
                open(os.path.join(source, "images", image), "rb") as original:
            check(packaged.read() == original.read(), "the packaged %s differs" % image)


def package_names(field):
    """'a (>= 1), b | c' -> {'a', 'b', 'c'}"""
    names = set()
    for part in re.split(r"[,|]", field):
        if part.strip():
            names.add(part.split()[0])
    return names


def owner(library_path):
    """The installed package that holds a library (dpkg -S), trying the
    path both with and without /usr, as merged-/usr systems list either."""
    real = os.path.realpath(library_path)
    candidates = [library_path, real]
    for path in list(candidates):
        candidates.append(path[4:] if path.startswith("/usr/") else "/usr" + path)
    for path in candidates:
        result = run(["dpkg", "-S", path])
        if result.returncode == 0:
            return result.stdout.split(":")[0].strip()
    raise Failure("no package holds %s" % library_path)


def needed_packages(binary):
    """The packages that hold the libraries a program links directly."""
    dynamic = output(["readelf", "-d", binary])
    needed = re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", dynamic)
    check(needed, "%s links no shared library" % binary)
    resolved = {}
    for line in output(["ldd", binary]).splitlines():
        match = re.match(r"\s*(\S+) => (/\S+)", line)
        if match:
            resolved[match.group(1)] = match.group(2)
    packages = set()
    for library in needed:
        check(library in resolved, "%s: %s is not found" % (binary, library))
        packages.add(owner(resolved[library]))
    return packages


def field(package, name):
    return output(["dpkg-deb", "-f", package, name]).strip()


def check_control(package, root, commands):
    """Returns the package's version."""
    check(field(package, "Package") == "velmora-chess", "package name %r" % field(package, "Package"))
    version = field(package, "Version")
    arch = output(["dpkg", "--print-architecture"]).strip()
    check(field(package, "Architecture") == arch, "architecture %r" % field(package, "Architecture"))
    name = "velmora-chess_%s_%s.deb" % (version, arch)
    check(os.path.basename(package) == name, "package file %r, not %r" % (package, name))
    check(field(package, "Description"), "no description")

    depends = package_names(field(package, "Depends"))
    for program in commands.values():
        missing = needed_packages(os.path.join(root, PROGRAM_DIR, program)) - depends
        check(not missing, "Depends %r lacks %s, needed by %s"
              % (field(package, "Depends"), sorted(missing), program))
    recommends = field(package, "Recommends")
    if ENGINE_COMMAND in commands:
        check("stockfish" in package_names(recommends), "Recommends %r" % recommends)
    else:
        check(recommends == "", "Recommends %r without the computer opponent" % recommends)
    return version


STAND_IN = """#!/bin/sh
# Stand-in for %s: reports where and how it was run.
printf 'program %%s\\n' %s
printf 'cwd %%s\\n' "$PWD"
for arg in "$@"; do printf 'arg [%%s]\\n' "$arg"; done
printf 'stdin [%%s]\\n' "$(cat)"
exit 7
"""


def check_commands(root, scratch, commands, version):
    """How each command finds and runs its program, in a copy of the tree
    where each program is a stand-in."""
    tree = os.path.join(scratch, "copy with spaces")
    shutil.copytree(root, tree, symlinks=True)
    for program in commands.values():
        path = os.path.join(tree, PROGRAM_DIR, program)
        with open(path, "w") as f:
            f.write(STAND_IN % (program, program))
        os.chmod(path, 0o755)
    data = os.path.realpath(os.path.join(tree, DATA_DIR))
    elsewhere = os.path.join(scratch, "some other folder")
    os.makedirs(elsewhere)
    elsewhere = os.path.realpath(elsewhere)
    links = os.path.join(scratch, "links")
    os.makedirs(links)

    args = ["two words", "", "*", "-x", "--version", "$HOME", "a'b\"c", "line\nbreak"]
    for command, program in commands.items():
        real = os.path.join(tree, "usr/bin", command)
        # A symlink elsewhere, a relative one, a chain of them, and a bare
        # name found on PATH.
        absolute = os.path.join(links, command)
        os.symlink(real, absolute)
        relative = os.path.join(links, "relative " + command)
        os.symlink(os.path.relpath(real, links), relative)
        chain = os.path.join(elsewhere, "chain")
        os.symlink(relative, chain)
        env = dict(os.environ, PATH=os.path.join(tree, "usr/bin") + os.pathsep + os.environ["PATH"])
        ways = [([real], None), ([absolute], None), ([relative], None),
                (["./chain"], None), ([command], env)]
        for invocation, environment in ways:
            what = "%s run as %r" % (command, invocation[0])
            result = subprocess.run(invocation + args, cwd=elsewhere, env=environment,
                                    input="typed\nanswers\n", capture_output=True, text=True)
            expected = "program %s\ncwd %s\n%sstdin [typed\nanswers]\n" % (
                program, data if program in DATA_PROGRAMS else elsewhere,
                "".join("arg [%s]\n" % a for a in args))
            check(result.returncode == 7, "%s: status %r, stderr %r"
                  % (what, result.returncode, result.stderr))
            check(result.stdout == expected, "%s: output %r" % (what, result.stdout))
            check(result.stderr == "", "%s: stderr %r" % (what, result.stderr))
        os.remove(chain)

        # --version is answered by the command, without the program.
        result = run([real, "--version"], cwd=elsewhere)
        check(result.returncode == 0 and result.stdout == "%s %s\n" % (command, version),
              "%s --version: status %r, output %r" % (command, result.returncode, result.stdout))

    # A program that is missing is reported, not run.
    command, program = next(iter(commands.items()))
    os.remove(os.path.join(tree, PROGRAM_DIR, program))
    result = run([os.path.join(tree, "usr/bin", command)], cwd=elsewhere, stdin=subprocess.DEVNULL)
    check(result.returncode == 1 and result.stdout == ""
          and result.stderr == "%s: cannot run %s\n" % (
              command, os.path.join(os.path.realpath(tree), PROGRAM_DIR, program)),
          "%s without its program: status %r, stdout %r, stderr %r"
          % (command, result.returncode, result.stdout, result.stderr))


SCRIPT_ENGINE = """#!/bin/sh
# Just enough of a UCI engine for the handshake.
while read -r line; do
  case "$line" in
    uci) echo "id name Script Engine"; echo uciok ;;
    isready) echo readyok ;;
    quit) exit 0 ;;
  esac
done
"""


def check_relative_engine(root, scratch):
    """The unpacked computer command takes a relative --engine from the
    folder it was started in."""
    folder = os.path.join(scratch, "engine folder")
    os.makedirs(folder)
    engine = os.path.join(folder, "myengine")
    with open(engine, "w") as f:
        f.write(SCRIPT_ENGINE)
    os.chmod(engine, 0o755)
    with socket.socket() as s:  # a port where nothing listens
        s.bind(("127.0.0.1", 0))
        port = s.getsockname()[1]
    result = run([os.path.join(root, "usr/bin", ENGINE_COMMAND), "client", "127.0.0.1", str(port),
                  "--engine", "./myengine"], cwd=folder, stdin=subprocess.DEVNULL, timeout=60)
    check(result.returncode == 1 and result.stdout == "Engine: Script Engine (./myengine)\n"
          and result.stderr == "Unable to connect :Connection refused\n",
          "%s --engine ./myengine: status %r, stdout %r, stderr %r"
          % (ENGINE_COMMAND, result.returncode, result.stdout, result.stderr))


def play(root, scratch, slow):
    """The unpacked server and client, run from a folder without images,
    each against a fake peer."""
    elsewhere = os.path.join(scratch, "an empty folder")
    os.makedirs(elsewhere)
    e2e = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e", "e2e.py")
    for scenario in ("fake_client", "fake_server"):
        result = run([sys.executable, e2e,
                      "--server", os.path.join(root, "usr/bin/velmora-server"),
                      "--client", os.path.join(root, "usr/bin/velmora-client"),
                      "--root", elsewhere, "--slow", str(slow), scenario])
        print(result.stdout, end="")
        check(result.returncode == 0, "the %s game failed: %s" % (scenario, result.stderr))
        check(os.listdir(elsewhere) == [], "the programs wrote files: %s" % os.listdir(elsewhere))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--package", required=True)
    parser.add_argument("--commands", required=True)
    parser.add_argument("--source", required=True)
    parser.add_argument("--require", action="append", default=[])
    parser.add_argument("--slow", type=float, default=1.0)
    args = parser.parse_args()
    try:
        commands = read_commands(args.commands, args.require)
        with tempfile.TemporaryDirectory(prefix="velmora package ") as scratch:
            root = os.path.join(scratch, "unpacked root")
            output(["dpkg", "-x", args.package, root])
            check_contents(root, commands, args.source)
            version = check_control(args.package, root, commands)
            check_commands(root, scratch, commands, version)
            if ENGINE_COMMAND in commands:
                check_relative_engine(root, scratch)
            play(root, scratch, args.slow)
    except Failure as failure:
        print("FAILED: %s" % failure)
        return 1
    print("package %s: %s checked" % (os.path.basename(args.package), ", ".join(sorted(commands))))
    return 0


if __name__ == "__main__":
    sys.exit(main())
