#!/usr/bin/env python3
"""Checks the Debian packages of a build (dpkg-buildpackage's .changes: the
package and its debug symbols) without installing them: unpacks each with
dpkg -x into a temporary root whose path has spaces, checks their files and
declared dependencies, that the programs are hardened and built without
assert(), that the debug symbols are those of the programs and that neither
package holds the path it was built in, runs lintian (pedantic),
desktop-file-validate, appstreamcli and man's warnings on them, checks how
the commands find and run their programs (with stand-in programs in a copy
of the tree) and what they answer to --help and --version, and plays the
unpacked commands from another working directory: the server and client
against a fake peer, the launcher against the computer (tests/e2e/e2e.py).

Usage: check_package.py --changes FILE --built-in DIR --commands FILE
                        --source DIR [--require COMMAND]... [--slow N]

--built-in names the folder the packages were built in; --commands FILE
lists the installed commands, one "command program kind" a line (kind:
window, terminal or launcher), as the build wrote it; --require names a
command that must be among them.
"""
import argparse
import gzip
import os
import re
import shlex
import shutil
import socket
import stat
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

COMMAND_DIR = "usr/games"
PROGRAM_DIR = "usr/lib/games/velmora"
DATA_DIR = "usr/share/games/velmora"
DOC_DIR = "usr/share/doc/velmora-chess"
IMAGES = ("board1.png", "chess1.png")
ENGINE_COMMAND = "velmora-computer"
LAUNCHER = "velmora"
APPSTREAM_ID = "org.velmora.chess"
# The first is the AppStream component's launchable, named after it.
DESKTOP_ENTRIES = (APPSTREAM_ID + ".desktop",)
ICON_SIZES = (48, 64, 128, 256)
METAINFO = "usr/share/metainfo/%s.metainfo.xml" % APPSTREAM_ID
# The documentation beside the copyright and the changelog, each compressed
# or not as debhelper judged worth it: its name and its source.
DOCUMENTS = {"README.md": "README.md", "sample-game.pgn": "doc/sample-game.pgn"}
DEBUG_DIR = "usr/lib/debug"
WINDOW_CLASS = "Velmora"  # the WM_CLASS the game's windows carry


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
    """{command: program}, {command: kind}"""
    commands, kinds = {}, {}
    with open(path) as f:
        for line in f:
            command, program, kind = line.split()
            commands[command] = program
            kinds[command] = kind
    for command in (LAUNCHER, "velmora-server", "velmora-client") + tuple(required):
        check(command in commands, "the build installs no %s" % command)
    check(kinds[LAUNCHER] == "launcher", "%s is not the launcher" % LAUNCHER)
    return commands, kinds


def files_under(root):
    found = set()
    for folder, _, names in os.walk(root):
        for name in names:
            found.add(os.path.relpath(os.path.join(folder, name), root))
    return found


def png_size(path):
    with open(path, "rb") as f:
        header = f.read(24)
    check(header[:8] == b"\x89PNG\r\n\x1a\n" and header[12:16] == b"IHDR", "%s is not a PNG" % path)
    return struct.unpack(">II", header[16:24])


def read_document(path):
    """A documentation file's bytes, decompressed if its name ends in .gz."""
    opener = gzip.open if path.endswith(".gz") else open
    with opener(path, "rb") as f:
        return f.read()


def check_contents(root, commands, source):
    found = files_under(root)
    documents = {}
    for name in DOCUMENTS:
        path = DOC_DIR + "/" + name
        present = [p for p in (path, path + ".gz") if p in found]
        check(len(present) == 1, "the package holds %s as %r" % (name, present))
        documents[name] = present[0]
    expected = {COMMAND_DIR + "/" + c for c in commands}
    expected |= {PROGRAM_DIR + "/" + p for p in commands.values()}
    expected |= {DATA_DIR + "/images/" + i for i in IMAGES}
    expected |= {"usr/share/man/man6/%s.6.gz" % c for c in commands}
    expected |= {"usr/share/applications/" + e for e in DESKTOP_ENTRIES}
    expected |= {"usr/share/icons/hicolor/%dx%d/apps/velmora.png" % (n, n) for n in ICON_SIZES}
    expected |= {METAINFO, DOC_DIR + "/copyright", DOC_DIR + "/changelog.gz"}
    expected |= {"usr/share/lintian/overrides/velmora-chess"}
    expected |= set(documents.values())
    check(found == expected, "package files: missing %s, unexpected %s"
          % (sorted(expected - found), sorted(found - expected)))
    for name, path in documents.items():
        with open(os.path.join(source, DOCUMENTS[name]), "rb") as f:
            check(read_document(os.path.join(root, path)) == f.read(),
                  "the packaged %s differs from the source's" % name)
    # The launcher's command is a relative link to it, among the programs it
    # starts, so that it finds them next to itself.
    link = os.path.join(root, COMMAND_DIR, LAUNCHER)
    check(os.path.islink(link) and not os.path.isabs(os.readlink(link))
          and os.path.realpath(link) == os.path.realpath(os.path.join(root, PROGRAM_DIR, LAUNCHER)),
          "%s is not a relative link to %s" % (link, PROGRAM_DIR + "/" + LAUNCHER))
    for n in ICON_SIZES:
        path = os.path.join(root, "usr/share/icons/hicolor/%dx%d/apps/velmora.png" % (n, n))
        check(png_size(path) == (n, n), "the %d px icon is %r" % (n, png_size(path)))
    for entry in DESKTOP_ENTRIES:
        with open(os.path.join(root, "usr/share/applications", entry)) as f:
            text = f.read()
        check("\nStartupWMClass=%s\n" % WINDOW_CLASS in text and "\nIcon=velmora\n" in text,
              "%s names no StartupWMClass=%s or Icon=velmora" % (entry, WINDOW_CLASS))
        # Each command line of the entry and of its actions is one the
        # launcher takes: without a display it gets as far as saying so.
        no_display = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
        for line in re.findall(r"^Exec=(.*)$", text, re.M):
            words = shlex.split(line)
            check(words[0] == LAUNCHER, "%s runs %r, not the launcher" % (entry, line))
            result = run([os.path.join(root, PROGRAM_DIR, LAUNCHER)] + words[1:], env=no_display)
            check(result.returncode == 1 and "DISPLAY" in result.stderr,
                  "%s: %r is not a line the launcher takes: %r" % (entry, line, result.stderr))
    for command, program in commands.items():
        path = os.path.join(root, COMMAND_DIR, command)
        binary = os.path.join(root, PROGRAM_DIR, program)
        if command != LAUNCHER:
            with open(path, "rb") as f:
                check(f.readline() == b"#!/bin/bash\n", "%s is not a bash script" % command)
            check(run(["bash", "-n", path]).returncode == 0, "%s does not parse" % command)
        with open(binary, "rb") as f:
            check(f.read(4) == b"\x7fELF", "%s is not an ELF file" % program)
        for path in (os.path.realpath(os.path.join(root, COMMAND_DIR, command)), binary):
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
    description = field(package, "Description")
    for command in commands:
        check(re.search(r"(^|[\s(])%s([\s).,]|$)" % re.escape(command), description),
              "the description does not name %s: %r" % (command, description))
    maintainer = field(package, "Maintainer")
    check(re.fullmatch(r"[^<>]+ <[^@<>\s]+@[^@<>\s]+\.[a-z]+>", maintainer),
          "Maintainer %r has no contact address" % maintainer)
    with gzip.open(os.path.join(root, DOC_DIR, "changelog.gz"), "rt") as f:
        top = f.readline()
    check(top.startswith("velmora-chess (%s) " % version), "the changelog starts %r" % top)
    with open(os.path.join(root, DOC_DIR, "copyright")) as f:
        check(f.readline() == "Format: https://www.debian.org/doc/packaging-manuals/"
              "copyright-format/1.0/\n", "the copyright file is not machine-readable")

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


def check_desktop(package, root):
    """The AppStream component names its launchable desktop file after its
    ID, and its summary is the package description's first line."""
    component = ElementTree.parse(os.path.join(root, METAINFO)).getroot()
    check(component.findtext("id") == APPSTREAM_ID, "AppStream ID %r" % component.findtext("id"))
    check(component.findtext("launchable") == DESKTOP_ENTRIES[0],
          "the AppStream launchable is %r" % component.findtext("launchable"))
    synopsis = field(package, "Description").splitlines()[0]
    summary = component.findtext("summary")
    check(summary[:1].lower() + summary[1:] == synopsis,
          "the AppStream summary %r is not the description's first line %r" % (summary, synopsis))


def build_id(binary):
    notes = output(["readelf", "--notes", binary])
    match = re.search(r"Build ID: ([0-9a-f]{40})", notes)
    check(match, "%s has no build ID" % binary)
    return match.group(1)


def debug_sections(path):
    """The names of path's sections that hold debug information."""
    sections = output(["readelf", "--section-headers", "--wide", path])
    return set(re.findall(r"\] (\.z?debug_\w+)", sections))


def check_programs_built(root, debug_root, commands, built_in, scratch):
    """Each program is hardened (hardening-check, control-flow protection
    aside: Debian 12's C start-up files lack its marking), built without
    assert(), and stripped of its debug information, which the debug symbol
    package holds under the program's build ID; no file of either package
    holds the folder they were built in."""
    debug_files = set()
    for program in sorted(set(commands.values())):
        binary = os.path.join(root, PROGRAM_DIR, program)
        status, text = findings(["hardening-check", "--nocfprotection", binary])
        check(status == 0, "hardening-check %s:\n%s" % (program, text))
        symbols = output(["readelf", "--dyn-syms", "--wide", binary])
        check("__assert_fail" not in symbols, "%s is built with assert() on" % program)
        check(not debug_sections(binary), "%s keeps debug sections %s"
              % (program, sorted(debug_sections(binary))))
        identity = build_id(binary)
        debug = os.path.join(debug_root, DEBUG_DIR, ".build-id", identity[:2], identity[2:] + ".debug")
        check(os.path.isfile(debug), "no debug symbols of %s (build ID %s)" % (program, identity))
        check(".debug_info" in {name.replace(".zdebug", ".debug") for name in debug_sections(debug)},
              "the debug symbols of %s hold no .debug_info" % program)
        debug_files.add(os.path.relpath(debug, debug_root))
    listed = {path for path in files_under(debug_root) if "/.build-id/" in path}
    check(listed == debug_files, "debug symbols of no program: %s" % sorted(listed - debug_files))

    # The debug sections are compressed: each file is searched decompressed.
    needle = os.path.realpath(built_in).encode()
    plain = os.path.join(scratch, "decompressed")
    for tree in (root, debug_root):
        for name in sorted(files_under(tree)):
            path = os.path.join(tree, name)
            if os.path.islink(path):
                continue
            with open(path, "rb") as f:
                elf = f.read(4) == b"\x7fELF"
            if elf:
                output(["objcopy", "--decompress-debug-sections", path, plain])
                with open(plain, "rb") as f:
                    content = f.read()
            else:
                content = read_document(path)
            check(needle not in content, "%s holds the build folder %s" % (name, built_in))


STAND_IN = """#!/bin/sh
# Stand-in for %s: reports where and how it was run.
printf 'program %%s\\n' %s
printf 'cwd %%s\\n' "$PWD"
for arg in "$@"; do printf 'arg [%%s]\\n' "$arg"; done
printf 'stdin [%%s]\\n' "$(cat)"
exit 7
"""


def check_commands(root, scratch, commands, kinds):
    """How each command finds and runs its program, in a copy of the tree
    where each program is a stand-in: a program that opens a window runs in
    the data folder, any other in the caller's folder (where the files it is
    given are)."""
    commands = {c: p for c, p in commands.items() if c != LAUNCHER}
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
        real = os.path.join(tree, COMMAND_DIR, command)
        # A symlink elsewhere, a relative one, a chain of them, and a bare
        # name found on PATH.
        absolute = os.path.join(links, command)
        os.symlink(real, absolute)
        relative = os.path.join(links, "relative " + command)
        os.symlink(os.path.relpath(real, links), relative)
        chain = os.path.join(elsewhere, "chain")
        os.symlink(relative, chain)
        env = dict(os.environ, PATH=os.path.join(tree, COMMAND_DIR) + os.pathsep + os.environ["PATH"])
        cwd = data if kinds[command] == "window" else os.path.realpath(elsewhere)
        ways = [([real], None), ([absolute], None), ([relative], None),
                (["./chain"], None), ([command], env)]
        for invocation, environment in ways:
            what = "%s run as %r" % (command, invocation[0])
            result = subprocess.run(invocation + args, cwd=elsewhere, env=environment,
                                    input="typed\nanswers\n", capture_output=True, text=True)
            expected = "program %s\ncwd %s\n%sstdin [typed\nanswers]\n" % (
                program, cwd, "".join("arg [%s]\n" % a for a in args))
            check(result.returncode == 7, "%s: status %r, stderr %r"
                  % (what, result.returncode, result.stderr))
            check(result.stdout == expected, "%s: output %r" % (what, result.stdout))
            check(result.stderr == "", "%s: stderr %r" % (what, result.stderr))
        os.remove(chain)

        # --version too is the program's to answer, as any argument.
        result = run([real, "--version"], cwd=elsewhere, stdin=subprocess.DEVNULL)
        check(result.returncode == 7 and "arg [--version]\n" in result.stdout,
              "%s --version: status %r, output %r" % (command, result.returncode, result.stdout))

    # A program that is missing is reported, not run.
    command, program = next(iter(commands.items()))
    os.remove(os.path.join(tree, PROGRAM_DIR, program))
    result = run([os.path.join(tree, COMMAND_DIR, command)], cwd=elsewhere, stdin=subprocess.DEVNULL)
    check(result.returncode == 1 and result.stdout == ""
          and result.stderr == "%s: cannot run %s\n" % (
              command, os.path.join(os.path.realpath(tree), PROGRAM_DIR, program)),
          "%s without its program: status %r, stdout %r, stderr %r"
          % (command, result.returncode, result.stdout, result.stderr))


def check_answers(root, commands, version):
    """What the real unpacked commands answer to --version and --help: the
    version, and what the program does, each naming the command, without
    running its dialogue or opening a window (no display is given)."""
    env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
    for command in sorted(commands):
        path = os.path.join(root, COMMAND_DIR, command)
        result = subprocess.run([path, "--version"], stdin=subprocess.DEVNULL, env=env,
                                capture_output=True, text=True, timeout=30)
        check(result.returncode == 0
              and result.stdout == "%s (Velmora chess) %s\n" % (command, version)
              and result.stderr == "", "%s --version: status %r, stdout %r, stderr %r"
              % (command, result.returncode, result.stdout, result.stderr))
        result = subprocess.run([path, "--help"], stdin=subprocess.DEVNULL, env=env,
                                capture_output=True, text=True, timeout=30)
        usage = re.findall(r"^\s*usage: (\S+)", result.stdout, re.M | re.I)
        check(result.returncode == 0 and usage and "Entrez" not in result.stdout
              and result.stderr == "", "%s --help: status %r, stdout %r, stderr %r"
              % (command, result.returncode, result.stdout, result.stderr))
        # Every usage names the command it was started as, not the
        # program's file in the programs' folder.
        check(usage and usage[0] == command, "%s --help names %r" % (command, usage))


def findings(args):
    result = run(args)
    return result.returncode, (result.stdout + result.stderr).strip()


def lint(changes, version, root):
    """lintian on the packages, their .buildinfo and the source package
    beside them (every tag, pedantic and experimental ones too, but those
    overridden in debian/ with the reason), desktop-file-validate,
    appstreamcli and man's warnings: no finding from any of them."""
    source = os.path.join(os.path.dirname(changes), "velmora-chess_%s.dsc" % version)
    check(os.path.isfile(source), "no source package %s" % source)
    status, text = findings(["lintian", "--pedantic", "--info", "--display-experimental",
                             "--fail-on", "error,warning,info,pedantic", changes, source])
    # As root lintian says so on every run; that is about this machine.
    lines = [l for l in text.splitlines() if "running with root privileges" not in l]
    check(status == 0 and not lines, "lintian: status %d\n%s" % (status, "\n".join(lines)))
    for entry in DESKTOP_ENTRIES:
        status, text = findings(["desktop-file-validate",
                                 os.path.join(root, "usr/share/applications", entry)])
        check(status == 0 and text == "", "desktop-file-validate %s: %s" % (entry, text))
    status, text = findings(["appstreamcli", "validate", "--no-net", "--no-color",
                             os.path.join(root, METAINFO)])
    check(status == 0 and re.fullmatch(r"\W*Validation was successful\.?(: pedantic: \d+)?", text),
          "appstreamcli validate: %s" % text)
    pages = os.path.join(root, "usr/share/man/man6")
    env = dict(os.environ, LC_ALL="C.UTF-8", MANROFFSEQ="", MANWIDTH="80")
    for page in sorted(os.listdir(pages)):
        result = subprocess.run(["man", "--warnings", "-E", "UTF-8", "-l", "-Tutf8", "-Z",
                                 os.path.join(pages, page)], env=env, capture_output=True, text=True)
        check(result.returncode == 0 and result.stderr == "" and result.stdout,
              "man --warnings %s: %s" % (page, result.stderr))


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
    result = run([os.path.join(root, COMMAND_DIR, ENGINE_COMMAND), "client", "127.0.0.1", str(port),
                  "--engine", "./myengine"], cwd=folder, stdin=subprocess.DEVNULL, timeout=60)
    check(result.returncode == 1 and result.stdout == "Engine: Script Engine (./myengine)\n"
          and result.stderr == "Unable to connect :Connection refused\n",
          "%s --engine ./myengine: status %r, stdout %r, stderr %r"
          % (ENGINE_COMMAND, result.returncode, result.stdout, result.stderr))


def play(root, scratch, slow):
    """The unpacked server and client, run from a folder without images,
    each against a fake peer; the unpacked launcher against the computer."""
    elsewhere = os.path.join(scratch, "an empty folder")
    os.makedirs(elsewhere)
    e2e = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e", "e2e.py")
    for scenario in ("fake_client", "fake_server", "launcher_computer"):
        result = run([sys.executable, e2e,
                      "--server", os.path.join(root, COMMAND_DIR, "velmora-server"),
                      "--client", os.path.join(root, COMMAND_DIR, "velmora-client"),
                      "--launcher", os.path.join(root, COMMAND_DIR, LAUNCHER),
                      "--root", elsewhere, "--slow", str(slow), scenario])
        print(result.stdout, end="")
        check(result.returncode == 0, "the %s game failed: %s" % (scenario, result.stderr))
        check(os.listdir(elsewhere) == [], "the programs wrote files: %s" % os.listdir(elsewhere))


def packages_of(changes):
    """{package name: .deb file} of the binary packages a .changes lists:
    velmora-chess and velmora-chess-dbgsym, no other."""
    with open(changes) as f:
        text = f.read()
    files = re.search(r"^Files:\n((?: .*\n?)*)", text, re.M)
    check(files, "%s lists no files" % changes)
    debs = {}
    for line in files.group(1).splitlines():
        name = line.split()[-1]
        if name.endswith(".deb"):
            debs[name.split("_")[0]] = os.path.join(os.path.dirname(changes), name)
    check(set(debs) == {"velmora-chess", "velmora-chess-dbgsym"},
          "%s lists the packages %s" % (changes, sorted(debs)))
    return debs


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--changes", required=True)
    parser.add_argument("--built-in", required=True)
    parser.add_argument("--commands", required=True)
    parser.add_argument("--source", required=True)
    parser.add_argument("--require", action="append", default=[])
    parser.add_argument("--slow", type=float, default=1.0)
    args = parser.parse_args()
    try:
        commands, kinds = read_commands(args.commands, args.require)
        debs = packages_of(args.changes)
        package = debs["velmora-chess"]
        with tempfile.TemporaryDirectory(prefix="velmora package ") as scratch:
            root = os.path.join(scratch, "unpacked root")
            debug_root = os.path.join(scratch, "unpacked debug symbols")
            output(["dpkg", "-x", package, root])
            output(["dpkg", "-x", debs["velmora-chess-dbgsym"], debug_root])
            check_contents(root, commands, args.source)
            version = check_control(package, root, commands)
            check_desktop(package, root)
            check_programs_built(root, debug_root, commands, args.built_in, scratch)
            lint(args.changes, version, root)
            check_commands(root, scratch, commands, kinds)
            check_answers(root, commands, version)
            if ENGINE_COMMAND in commands:
                check_relative_engine(root, scratch)
            play(root, scratch, args.slow)
    except Failure as failure:
        print("FAILED: %s" % failure)
        return 1
    print("packages %s: %s checked" % (", ".join(sorted(os.path.basename(d) for d in debs.values())),
                                        ", ".join(sorted(commands))))
    return 0


if __name__ == "__main__":
    sys.exit(main())
