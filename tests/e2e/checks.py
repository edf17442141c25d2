"""What every end-to-end scenario shares: the run's options (ARGS, filled
by e2e.py), failing and checking, deadlines scaled for slow builds, the
programs and X servers started (stopped and reported however a scenario
ends).
"""
import argparse


# What no program may write on its standard error: a report of the
# sanitizers, freeglut's warnings.
FORBIDDEN_STDERR = ("freeglut", "ThreadSanitizer", "AddressSanitizer",
                    "LeakSanitizer", "runtime error")

# The command line of e2e.py, filled in place when it has parsed it, so
# that every module importing it sees the same object.
ARGS = argparse.Namespace(slow=1.0)

STARTED = []  # every program started, for the report of a failure
XSERVERS = []  # every X server started, stopped however the test ends


def fail(text):
    raise AssertionError(text)


def check(condition, text):
    if not condition:
        fail(text)


def liveness(seconds):
    return seconds * ARGS.slow


def report_failure(error):
    print("FAILED: %s" % error)
    for program in STARTED:
        print("--- %s: status %r\nstdout: %r\nstderr:\n%s"
              % (program.name, program.process.poll(), program.stdout(), program.stderr()))
    for x in XSERVERS:
        print("--- Xvfb %s: status %r\n%s" % (x.display, x.process.poll(), x.messages()))
