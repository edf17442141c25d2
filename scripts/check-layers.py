#!/usr/bin/env python3
"""Checks that the tree's folders depend on one another downward only.

The layers are listed in scripts/layers.txt, lowest first. A folder's C++
sources may include headers of folders on lower lines only, and a CMake
target may link only targets of folders on lower lines (or of its own
folder). Folders on a line marked "~" may also include and link one
another, as long as no cycle forms among them. Every folder that holds C++
sources or defines a CMake target must be on a line, so that a new one is
placed on purpose.

A folder is a top-level folder of the tree; under programs/, tools/ and
tests/ each subfolder is one of its own (one program, tool or area).

Prints what it checked, or each fault (file:line and why) and exits 1.
"""

import argparse
import os
import re
import sys

# Top-level folders whose subfolders are each a folder of their own.
SPLIT_FOLDERS = ("programs", "tools", "tests")
SKIPPED_FOLDERS = ("node_modules",)
CPP_ENDINGS = (".cpp", ".h")
INCLUDE_LINE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
CMAKE_COMMAND = re.compile(r"([A-Za-z_][A-Za-z0-9_]*)\s*\(")
# Words of target_link_libraries that are not targets.
LINK_KEYWORDS = {"PUBLIC", "PRIVATE", "INTERFACE", "debug", "optimized", "general"}


def folder_of(path):
    """The folder a file (a path relative to the root, with "/") belongs to."""
    parts = path.split("/")
    if len(parts) > 2 and parts[0] in SPLIT_FOLDERS:
        return parts[0] + "/" + parts[1]
    return parts[0] if len(parts) > 1 else "."


class Layers:
    """The layer table: each folder's line, and the lines marked "~"."""

    def __init__(self, path):
        self.exact = {}  # folder -> line number
        self.patterns = []  # (prefix of "prefix/*", line number)
        self.peers = set()  # lines whose folders may use one another
        self.faults = []
        line_number = 0
        with open(path, encoding="utf-8") as table:
            for number, text in enumerate(table, 1):
                text = text.split("#", 1)[0].strip()
                if not text:
                    continue
                line_number += 1
                if text.startswith("~"):
                    self.peers.add(line_number)
                    text = text[1:]
                for name in text.split():
                    if name.endswith("/*"):
                        self.patterns.append((name[:-2], line_number))
                    elif name in self.exact:
                        self.faults.append(f"{path}:{number}: {name} is listed twice")
                    else:
                        self.exact[name] = line_number

    def line_of(self, folder):
        if folder in self.exact:
            return self.exact[folder]
        for prefix, line in self.patterns:
            if folder.startswith(prefix + "/") and "/" not in folder[len(prefix) + 1:]:
                return line
        return None


def tree_files(root):
    """The files under root, relative and with "/", without build folders,
    hidden folders and installed packages."""
    for folder, subfolders, files in os.walk(root):
        subfolders[:] = sorted(
            name for name in subfolders
            if not name.startswith((".", "build")) and name not in SKIPPED_FOLDERS)
        for name in sorted(files):
            yield os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")


def include_edges(root, files):
    """(from folder, to folder, where) for each include of another folder's
    header."""
    for path in files:
        if not path.endswith(CPP_ENDINGS):
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
            for number, text in enumerate(source, 1):
                match = INCLUDE_LINE.match(text)
                if not match or "/" not in match.group(1):
                    continue
                target = folder_of(match.group(1))
                if target != folder_of(path):
                    yield folder_of(path), target, f"{path}:{number}: includes {match.group(1)}"


def cmake_commands(text):
    """(name, arguments, line) for each command of a CMake file."""
    text = re.sub(r"#[^\n]*", lambda comment: " " * len(comment.group(0)), text)
    position = 0
    while True:
        match = CMAKE_COMMAND.search(text, position)
        if not match:
            return
        depth, end = 1, match.end()
        while end < len(text) and depth:
            depth += {"(": 1, ")": -1}.get(text[end], 0)
            end += 1
        arguments = text[match.end():end - 1].replace('"', " ").split()
        yield match.group(1).lower(), arguments, text.count("\n", 0, match.start()) + 1
        position = end


def cmake_targets(root, files):
    """The targets the CMake files define ({target: (folder, where)}) and
    their links [(target, linked, where)]. A call of a function of the tree
    that defines a target named by its first parameter counts as the
    commands of its body with that parameter's value."""
    lists = [path for path in files if path.split("/")[-1] == "CMakeLists.txt"]
    parsed = {}
    functions = {}
    for path in lists:
        with open(os.path.join(root, path), encoding="utf-8") as cmake:
            parsed[path] = list(cmake_commands(cmake.read()))
        body = None
        for name, arguments, line in parsed[path]:
            if name == "function" and arguments:
                body, function, parameter = [], arguments[0].lower(), arguments[1:2]
            elif name == "endfunction" and body is not None:
                if parameter:
                    functions[function] = (parameter[0], body)
                body = None
            elif body is not None:
                body.append((name, arguments))
    targets, links, faults = {}, [], []
    for path in lists:
        folder = folder_of(path) if "/" in path else "."
        inside = False
        for name, arguments, line in parsed[path]:
            where = f"{path}:{line}"
            if name in ("function", "endfunction"):
                inside = name == "function"
                continue
            if inside:
                continue
            commands = [(name, arguments)]
            if name in functions and arguments:
                parameter, body = functions[name]
                commands = [(command, [word.replace("${" + parameter + "}", arguments[0])
                                       for word in words]) for command, words in body]
            for command, words in commands:
                if command in ("add_library", "add_executable") and words:
                    if "${" in words[0]:
                        faults.append(f"{where}: a target named by a variable ({words[0]})")
                    elif "IMPORTED" not in words and "ALIAS" not in words:
                        targets[words[0]] = (folder, where)
                elif command == "target_link_libraries" and words:
                    if "${" in words[0]:
                        faults.append(f"{where}: links a target named by a variable ({words[0]})")
                    for linked in words[1:]:
                        if linked not in LINK_KEYWORDS:
                            links.append((words[0], linked, where))
    return targets, links, faults


def find_cycle(edges):
    """A cycle of the graph {node: {node, ...}} as a list of nodes, or None."""
    state = {}

    def visit(node, path):
        state[node] = "open"
        path.append(node)
        for successor in sorted(edges.get(node, ())):
            if state.get(successor) == "open":
                return path[path.index(successor):] + [successor]
            if successor not in state:
                cycle = visit(successor, path)
                if cycle:
                    return cycle
        path.pop()
        state[node] = "done"
        return None

    for node in sorted(edges):
        if node not in state:
            cycle = visit(node, [])
            if cycle:
                return cycle
    return None


def check(root, table):
    layers = Layers(table)
    faults = list(layers.faults)
    files = list(tree_files(root))
    folders = {folder_of(path) for path in files if path.endswith(CPP_ENDINGS)}
    targets, links, cmake_faults = cmake_targets(root, files)
    faults += cmake_faults
    folders |= {folder for folder, _ in targets.values()}
    for folder in sorted(folders):
        if layers.line_of(folder) is None:
            faults.append(f"{folder}: not in the layer table")

    # Includes of headers from outside the tree (quoted, with a folder) are
    # none of its business.
    present = {folder_of(path) for path in files}
    edges = [(source, target, where, "include")
             for source, target, where in include_edges(root, files) if target in present]
    for target, linked, where in links:
        if target in targets and linked in targets:
            source, destination = targets[target][0], targets[linked][0]
            if source != destination:
                edges.append((source, destination, f"{where}: {target} links {linked}", "link"))
    peer_edges = {}
    for source, destination, where, kind in edges:
        low, high = layers.line_of(destination), layers.line_of(source)
        if low is None or high is None:
            continue  # reported above
        if low == high and high in layers.peers:
            peer_edges.setdefault(source, set()).add(destination)
        elif low >= high:
            faults.append(f"{where} ({source} -> {destination}: "
                          f"{'the same layer' if low == high else 'a higher layer'})")
    cycle = find_cycle(peer_edges)
    if cycle:
        faults.append("a cycle of folders: " + " -> ".join(cycle))
    return faults, len(folders), sum(1 for edge in edges if edge[3] == "include"), \
        sum(1 for edge in edges if edge[3] == "link")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--root", default=os.path.dirname(here), help="the tree (default: this one)")
    parser.add_argument("--layers", help="the layer table (default: ROOT/scripts/layers.txt)")
    options = parser.parse_args()
    table = options.layers or os.path.join(options.root, "scripts", "layers.txt")
    faults, folders, includes, links = check(options.root, table)
    if faults:
        for fault in faults:
            print(fault, file=sys.stderr)
        print(f"Layers: {len(faults)} faults (the layers are in {table}).", file=sys.stderr)
        return 1
    print(f"Layers: {folders} folders; {includes} includes and {links} links between folders, "
          "each to a lower layer.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
