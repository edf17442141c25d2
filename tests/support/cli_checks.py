"""What the command-line tests share: checks that note a failure and go on,
so that one run reports every failing case, and the closing verdict."""

FAILURES = []


def check(condition, text):
    """Notes text as a failure, and prints it, unless condition holds."""
    if not condition:
        FAILURES.append(text)
        print("FAILED: " + text)


def verdict(what):
    """The closing line and exit status of a test of what: 1 when a check
    failed, else 0."""
    if FAILURES:
        print("%s: %d failed" % (what, len(FAILURES)))
        return 1
    print("%s: passed" % what)
    return 0
