#!/usr/bin/env python3
"""End-to-end games: the real server and client programs, each on its own
Xvfb display, driven with xdotool as a player would and read back from
screenshots of the display.

Usage: e2e.py [--server BIN] [--client BIN] --root DIR [--slow N]
              [--engine-peer BIN --replay BIN] SCENARIO
       e2e.py --list

--list prints the scenarios, one a line, each after the program it needs
beyond the game's ("launcher", or "-" for none) and a space: the build adds
a test for each.

The programs run in DIR, which holds their images/ unless they find them
themselves (the installed commands). The scenarios live in the
*_scenarios.py modules; what they share, in one module a job: checks.py
(failing, deadlines, what was started), xserver.py (X servers and their
screens), programs.py (the programs and their sockets), board_screen.py (a
board read and driven on its screen) and games.py (a game of the real
programs, a fake peer).
"""
import argparse
import os
import sys

# What the e2e scenarios share with the other tests' scripts.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import checks  # noqa: E402
# Each module holds the scenarios of one topic: its functions scenario_NAME.
import game_scenarios  # noqa: E402
import launcher_scenarios  # noqa: E402
import peer_scenarios  # noqa: E402
import referee_scenarios  # noqa: E402
import resume_scenarios  # noqa: E402
import start_scenarios  # noqa: E402
import watch_scenarios  # noqa: E402
import window_state_scenarios  # noqa: E402

SCENARIO_MODULES = [game_scenarios, start_scenarios, peer_scenarios, window_state_scenarios,
                    referee_scenarios, resume_scenarios, watch_scenarios,
                    launcher_scenarios]
SCENARIO_PREFIX = "scenario_"
SCENARIOS = {name[len(SCENARIO_PREFIX):]: function
             for scenario_module in SCENARIO_MODULES
             for name, function in vars(scenario_module).items()
             if name.startswith(SCENARIO_PREFIX) and callable(function)}
# The modules whose scenarios need a program that is not always built.
NEEDS = {launcher_scenarios: "launcher"}


def list_scenarios():
    """Each scenario, in the order of its module's file, after what it
    needs."""
    for scenario_module in SCENARIO_MODULES:
        for name, function in vars(scenario_module).items():
            if name.startswith(SCENARIO_PREFIX) and callable(function):
                print("%s %s" % (NEEDS.get(scenario_module, "-"), name[len(SCENARIO_PREFIX):]))


def main():
    if sys.argv[1:] == ["--list"]:
        list_scenarios()
        return 0
    parser = argparse.ArgumentParser()
    parser.add_argument("--server", help="the server program (most scenarios)")
    parser.add_argument("--client", help="the client program (most scenarios)")
    parser.add_argument("--root", required=True)
    parser.add_argument("--engine-peer", help="the engine_peer program (engine_game)")
    parser.add_argument("--replay", help="the replay tool (engine_game)")
    parser.add_argument("--referee", help="the referee program")
    parser.add_argument("--watch", help="the watch program")
    parser.add_argument("--panel", help="the game panel")
    parser.add_argument("--launcher", help="the velmora launcher")
    parser.add_argument("--slow", type=float, default=1.0,
                        help="factor for liveness deadlines (sanitizer builds)")
    parser.add_argument("scenario", choices=sorted(SCENARIOS))
    args = parser.parse_args(namespace=checks.ARGS)
    try:
        SCENARIOS[args.scenario]()
    except AssertionError as error:
        checks.report_failure(error)
        return 1
    finally:
        for program in checks.STARTED:
            program.kill()
        for x in checks.XSERVERS:
            x.stop()
    print("%s: passed" % args.scenario)
    return 0


if __name__ == "__main__":
    sys.exit(main())
