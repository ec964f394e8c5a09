#!/usr/bin/python3
# Reads the accessibility tree of every application on the AT-SPI bus, over and over, as a
# screen reader does: each object's name, description, role and states, and every cell of every
# table. Objects may vanish between two calls; that is expected and skipped. On SIGTERM, prints
# how many objects it read and exits 0 if it read any.
import signal
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib

read = 0
stopping = False


def stop(*_):
    global stopping
    stopping = True


def visit(node, depth):
    global read
    if stopping or node is None or depth > 40:
        return
    try:
        node.get_name()
        node.get_description()
        node.get_role_name()
        node.get_state_set()
        read += 1
        if node.get_role() == Atspi.Role.TABLE:
            rows = Atspi.Table.get_n_rows(node)
            columns = Atspi.Table.get_n_columns(node)
            for row in range(rows):
                for column in range(columns):
                    cell = Atspi.Table.get_accessible_at(node, row, column)
                    if cell is not None:
                        cell.get_name()
                        cell.get_description()
                        read += 1
            return
        for i in range(node.get_child_count()):
            visit(node.get_child_at_index(i), depth + 1)
    except GLib.Error:
        pass  # gone while being read


signal.signal(signal.SIGTERM, stop)
while not stopping:
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        visit(desktop.get_child_at_index(i), 0)
print(f"atspi_poll: {read} objects read", flush=True)
sys.exit(0 if read > 0 else 1)
