#!/usr/bin/python3
"""Prints what the console's window shows to assistive technology.

    /usr/bin/python3 tests/window/show_tree.py [--signed-out] [--open 医院信息] [--hold]

Starts the back end, a display, the buses and the console as a test does,
signs in (unless --signed-out), chooses the rail entry given with --open and
prints the tree of on-screen controls: role, name, states and actions. With
--hold it keeps everything running and prints how to reach it
(DISPLAY, DBUS_SESSION_BUS_ADDRESS) until Ctrl+C; `--attach` then prints the
tree of that running console again, from another shell with those set.
"""
import argparse
import functools
import os
import signal
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import window_support  # noqa: E402

print = functools.partial(print, flush=True)  # noqa: A001


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--signed-out", action="store_true")
    parser.add_argument("--open")
    parser.add_argument("--hold", action="store_true")
    parser.add_argument("--attach", action="store_true")
    options = parser.parse_args()

    if options.attach:
        console = window_support.Console.attach()
        if options.open:
            console.open(options.open)
        print(console.tree())
        return

    class Show(window_support.WindowTest):
        signs_in = not options.signed_out

        def runTest(self):
            if options.open:
                self.console.open(options.open)
            print(self.console.tree())
            if options.hold:
                print(f"\nexport DISPLAY={os.environ['DISPLAY']} "
                      f"DBUS_SESSION_BUS_ADDRESS='{os.environ['DBUS_SESSION_BUS_ADDRESS']}'\n"
                      f"back end data: {self.backend.data}", flush=True)
                signal.sigwait({signal.SIGINT, signal.SIGTERM})

    signal.pthread_sigmask(signal.SIG_BLOCK, {signal.SIGINT, signal.SIGTERM})
    result = unittest.TextTestRunner(verbosity=0).run(Show())
    sys.exit(0 if result.wasSuccessful() else 1)


if __name__ == "__main__":
    main()
