"""The program as a screen reader reads it over AT-SPI (run by screen_reader_test.sh).

prepare HOME: writes the data folder: the team Hawks (players, two games), loaded at the start;
Owls, whose stats.dax is several megabytes; Wrens, which cannot be backed up (a folder stands
where a data file belongs).
all HOME: opens, by keys, the main window's menus, the Teams, Import/Restore and About dialogs,
each manager (the Schedule Manager's Versus list open, the Lineup Summary, the Stats Manager's
fielding view) and the Backup dialog, and reads every window the program shows: each item a screen reader reaches
(showing) has a name, whatever its role (a filler or panel that one screen reader passes over,
another stops on), a list's item lies on its list, and a window on the screen is showing.
Then backs up Owls and Wrens and reads the copy's progress bar rise to its maximum.
windows HOME: the same without the backup.
"""
import datetime
import os
import struct
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

S = Atspi.StateType
R = Atspi.Role
GLibError = GLib.GError

TEAMS = ("Hawks", "Owls", "Wrens")
STATS_RECORD = 3962
BIG_STATS_RECORDS = 3200  # about 12 MiB: three of the copy's 4 MiB steps, and a part


# ---- the data folder ----

def text(value, width):
    b = value.encode("latin-1")
    return b + bytes(width - len(b))


def ole_days(date):
    return float((date - datetime.date(1899, 12, 30)).days)


def write_team(program, name, players, games=(), stats_records=0):
    folder = os.path.join(program, name)
    os.makedirs(folder)
    admin = bytearray(810)
    admin[0:2] = struct.pack("<h", 7)
    admin[2:52] = text("Valley League", 50)
    admin[52:102] = text(name, 50)
    with open(os.path.join(folder, "admin.dax"), "wb") as f:
        f.write(admin)
    roster = b""
    for i, (first, last) in enumerate(players, 1):
        p = bytearray(708)
        p[0:25] = text(first, 25)
        p[25:50] = text(last, 25)
        p[676:678] = struct.pack("<h", i)
        roster += p
    with open(os.path.join(folder, "teammem.dax"), "wb") as f:
        f.write(roster)
    with open(os.path.join(folder, "playercnt.dax"), "wb") as f:
        f.write(struct.pack("<hh", len(players), 0))
    schedule = b""
    for i, (opponent, date, home) in enumerate(games, 1):
        e = bytearray(393)
        e[0:2] = struct.pack("<h", i)
        e[4:44] = text(name, 40)
        e[46:86] = text(opponent, 40)
        e[88:90] = struct.pack("<h", home)
        e[90:100] = struct.pack("<hd", 7, ole_days(date))
        e[100:110] = text("7:00 PM", 10)
        e[150:152] = struct.pack("<h", 2)  # a game
        schedule += e
    if schedule:
        with open(os.path.join(folder, "schedule.dax"), "wb") as f:
            f.write(schedule)
    if stats_records:
        with open(os.path.join(folder, "stats.dax"), "wb") as f:
            f.truncate(STATS_RECORD * stats_records)
    return folder


def prepare(home):
    program = os.path.join(home, "data", "Korvane")
    stick = os.path.join(home, "stick")
    os.makedirs(stick)
    write_team(program, "Hawks", [("Ann", "Lee"), ("Bob", "Roy"), ("Cy", "Dunn")],
               [("Owls", datetime.date(2026, 5, 2), 1), ("Bats", datetime.date(2026, 5, 9), 0)])
    write_team(program, "Owls", [("Dee", "Fox")], stats_records=BIG_STATS_RECORDS)
    os.makedirs(os.path.join(write_team(program, "Wrens", [("Eve", "Ng")]), "fields.dax"))
    with open(os.path.join(program, "Teams.ini"), "w") as f:
        f.write("[TEAMS]\r\nTEAMNAME=\\Hawks\\\r\n[LOCO]\r\nLASE=%s\r\n" % stick)


# ---- reading the program ----

class Failure(Exception):
    pass


class Unnamed(Failure):
    """The walks found items without a name, or not where they are."""


problems = []


def wait_for(what, condition, timeout=15.0):
    end = time.monotonic() + timeout
    while True:
        try:
            found = condition()
        except GLibError:
            found = None  # an item went while it was read: read again
        if found:
            return found
        if time.monotonic() > end:
            raise Failure("waited %g s for %s" % (timeout, what))
        time.sleep(0.05)


def steady(read, timeout=5.0):
    """What `read` returns, read again while an item it met went meanwhile (a window still
    changing: a list closing, a manager filling)."""
    end = time.monotonic() + timeout
    while True:
        try:
            return read()
        except GLibError:
            if time.monotonic() > end:
                raise
            time.sleep(0.05)


def key(*keys):
    subprocess.run(["xdotool", "key", "--clearmodifiers", *keys], check=True)


def program_app():
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        a = desktop.get_child_at_index(i)
        if a is not None and a.get_name() == "Korvane":
            return a
    return None


def children(item):
    for i in range(item.get_child_count()):
        c = item.get_child_at_index(i)
        if c is not None:
            yield c


def states(item):
    return item.get_state_set()


def showing(item):
    return states(item).contains(S.SHOWING)


def extents(item):
    e = item.get_extents(Atspi.CoordType.SCREEN)
    return (e.x, e.y, e.width, e.height)


def intersects(a, b):
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


def path_of(trail):
    return " > ".join("%s %r" % (item.get_role_name(), item.get_name()) for item in trail)


WINDOW_ROLES = (R.FRAME, R.DIALOG, R.ALERT, R.WINDOW, R.FILE_CHOOSER)
LIST_ROLES = (R.LIST, R.LIST_BOX, R.TABLE, R.TREE, R.TREE_TABLE)
ITEM_ROLES = (R.LIST_ITEM, R.TABLE_CELL, R.TREE_ITEM, R.COLUMN_HEADER, R.ROW_HEADER)


def walk(item, trail, found):
    """Every item a screen reader reaches under `item` (those showing) has a name; an item of a
    list lies on its list."""
    for child in children(item):
        here = trail + [child]
        role = child.get_role()
        st = states(child)
        if role in WINDOW_ROLES and st.contains(S.VISIBLE) and not st.contains(S.SHOWING):
            found.add("%s: a window on the screen, not showing" % path_of(here))
        if not st.contains(S.SHOWING):
            continue
        if not child.get_name().strip():
            found.add("%s: no name" % path_of(here))
        if role in ITEM_ROLES:
            holder = next((t for t in reversed(trail) if t.get_role() in LIST_ROLES), None)
            if holder is not None and not intersects(extents(child), extents(holder)):
                found.add("%s: says it lies at %s, off its list at %s"
                          % (path_of(here), extents(child), extents(holder)))
        walk(child, here, found)


def read_all(app, when):
    """Walks every window of the program; the problems found are kept, said once. A walk that
    meets an item gone meanwhile (the window was still changing) is made again."""
    found = steady(lambda: read_windows(app), 10)
    for p in sorted(found):
        if p not in said:
            said.add(p)
            problems.append("%s: %s" % (when, p))


said = set()


def read_windows(app):
    found = set()
    for window in children(app):
        st = states(window)
        if st.contains(S.VISIBLE) and not st.contains(S.SHOWING):
            found.add("%s: a window on the screen, not showing" % path_of([window]))
        if not st.contains(S.SHOWING):
            continue
        if not window.get_name().strip():
            found.add("%s: the window has no name" % path_of([window]))
        walk(window, [window], found)
    return found


def find(item, role, name, depth=0):
    """The first item showing under `item` with the role and name."""
    if depth > 40:
        return None
    for child in children(item):
        if not showing(child):
            continue
        if child.get_role() == role and child.get_name() == name:
            return child
        hit = find(child, role, name, depth + 1)
        if hit is not None:
            return hit
    return None


def top_window(app, name_start):
    for w in children(app):
        if w.get_name().startswith(name_start) and showing(w):
            return w
    return None


def main_window(app):
    return top_window(app, "Baseball Korvane")


def work_area_window(app, title):
    """The window of the work area with the title, showing or not (the walk tells which)."""
    area = find(main_window(app), R.LAYERED_PANE, "Work area")
    for w in children(area):
        if w.get_name().startswith(title) and states(w).contains(S.VISIBLE):
            return w
    return None


def open_menu(app, letter, name):
    """Alt and the menu's letter opens it; where a control of the manager shown has the same
    letter, the two take turns, and the next press opens the menu."""
    wait_for("the main window to take the keys", lambda: states(main_window(app)).contains(S.ACTIVE))
    for _ in range(3):
        key("alt+" + letter)
        try:
            return wait_for("the %s menu to open" % name, lambda: find(main_window(app), R.POPUP_MENU, name), 2)
        except Failure:
            pass
    raise Failure("Alt+%s does not open the %s menu" % (letter.upper(), name))


def menus(app, letters, when):
    """Opens each menu the menu bar shows by its letter, reads it, and closes it with Escape."""
    for letter, name in letters:
        if not steady(lambda: find(main_window(app), R.MENU_ITEM, name)):
            continue
        open_menu(app, letter, name)
        read_all(app, "%s, its %s menu open" % (when, name))
        key("Escape")
        wait_for("the %s menu to close" % name, lambda: not find(main_window(app), R.POPUP_MENU, name))
        # The menu bar keeps the keys a moment after its menu closed: Escape gives them back.
        key("Escape")


def dialog(app, menu_letter, menu, letter, what):
    """A window of its own that a menu entry opens: read, then closed with Escape."""
    shown_before = steady(lambda: {w.get_name() for w in children(app) if showing(w)})

    def opened():
        return next((w for w in children(app) if w.get_role() in WINDOW_ROLES and showing(w)
                     and w.get_name() not in shown_before), None)
    open_menu(app, menu_letter, menu)
    key(letter)
    window = wait_for("the " + what, opened)
    read_all(app, "The " + what)
    wait_for("the %s to take the keys" % what, lambda: states(window).contains(S.ACTIVE))
    key("Escape")
    wait_for("the %s to close on Escape" % what, lambda: not showing(window) or opened() is None)


def boxes(item):
    """The drop-down boxes showing under the item."""
    found = []
    for c in children(item):
        if showing(c):
            found += [c] if c.get_role() == R.COMBO_BOX else boxes(c)
    return found


def caption_of(item):
    """The caption a screen reader reads before the item: the label that labels it, else its name
    (a drop-down box's name is its value)."""
    for relation in item.get_relation_set():
        if relation.get_relation_type() == Atspi.RelationType.LABELLED_BY and relation.get_n_targets():
            return relation.get_target(0).get_name()
    return item.get_name()


def drop_down(app, title, name):
    """The drop-down list of the manager's box, opened by its key: its items named, and lying where
    the open list is."""
    shown = steady(lambda: [(caption_of(b), b) for b in boxes(work_area_window(app, title))])
    box = next((b for caption, b in shown if caption == name), None)
    if box is None:
        raise Failure("no %s box in the %s; its boxes: %s" % (name, title, [caption for caption, _ in shown]))
    # Qt gives a drop-down box no focus action of its own: its edit line takes the focus.
    if not steady(lambda: any(c.grab_focus() for c in [box] + list(children(box)) if showing(c))):
        raise Failure("the %s box does not take the focus over AT-SPI" % name)
    wait_for("the %s box to have the keys" % name, lambda: states(box).contains(S.FOCUSED)
             or any(states(c).contains(S.FOCUSED) for c in children(box)))
    key("alt+Down")
    wait_for("the %s list to open" % name, lambda: any(c.get_role() == R.LIST and showing(c) for c in children(box)))
    read_all(app, "The %s, its %s list open" % (title, name))
    listed = next(c for c in children(box) if c.get_role() == R.LIST and showing(c))
    print("The %s list, open: %r, items %s" % (name, listed.get_name(),
                                               [(c.get_name(), extents(c)) for c in children(listed)]))
    key("Escape")
    wait_for("the %s list to close" % name, lambda: not any(c.get_role() == R.LIST and showing(c)
                                                            for c in children(box)))


def check(home, with_backup):
    app = wait_for("the program on the AT-SPI bus", program_app, 30)
    wait_for("the main window", lambda: main_window(app), 30)
    wait_for("the main window to take the keys", lambda: states(main_window(app)).contains(S.ACTIVE))
    read_all(app, "The main window")
    main_menus = [("f", "File"), ("t", "Teams"), ("w", "Window"), ("h", "Help")]
    menus(app, main_menus, "The main window")

    for menu_letter, menu, letter, what in (("t", "Teams", "s", "Teams dialog"),
                                            ("t", "Teams", "i", "Import/Restore dialog"),
                                            ("h", "Help", "a", "About box")):
        dialog(app, menu_letter, menu, letter, what)

    for letter, title in (("t", "Team Manager"), ("s", "Schedule Manager"), ("l", "Lineup Manager"),
                          ("a", "Game Stats")):
        open_menu(app, "w", "Window")
        key(letter)
        wait_for("the " + title, lambda: work_area_window(app, title))
        read_all(app, "The " + title)
        menus(app, [("r", "HTML Reports/Graphs")], "The " + title)
        if title == "Schedule Manager":
            drop_down(app, title, "Versus")
        # What a manager's own button shows in its place: the Lineup Summary of the first game
        # (Down in the game box, where the manager starts, picks it), the first game's fielding view.
        for first, letter, button, shown in (
                (("Down", "v", "View Summary", "Lineup Summary"),) if title == "Lineup Manager" else
                (("Down", "d", "Fielding Stats", "Game Stats - Defensive"),) if title == "Game Stats" else ()):
            if first:
                key(first)
            wait_for("the %s button to be ready" % button, lambda: (
                lambda b: b is not None and states(b).contains(S.SENSITIVE))(
                    find(work_area_window(app, title), R.PUSH_BUTTON, button)))
            key("alt+" + letter)
            wait_for("the " + shown, lambda: work_area_window(app, shown))
            read_all(app, "The " + shown)

    if with_backup:
        backup(app, home)
    if problems:
        raise Unnamed("items a screen reader reaches with no name, or not where they are:\n  "
                      + "\n  ".join(problems))


def backup(app, home):
    open_menu(app, "t", "Teams")
    key("b")
    dialog = wait_for("the Backup dialog", lambda: top_window(app, "Backup Data"))
    read_all(app, "The Backup dialog")
    teams = steady(lambda: find(dialog, R.LIST, "Click Teams to Backup"))
    if teams is None:
        raise Failure("no team list in the Backup dialog")
    listed = steady(lambda: [c.get_name() for c in children(teams)])
    if listed != list(TEAMS):
        raise Failure("the Backup dialog lists %s" % listed)
    # Down to Owls and Wrens, each ticked with Space; the focus starts on the list.
    wait_for("the team list to have the keys", lambda: states(teams).contains(S.FOCUSED))
    key("Down", "space", "Down", "space")

    def ticked():
        return [c.get_name() for c in children(teams) if states(c).contains(S.SELECTED)]
    wait_for("Owls and Wrens ticked", lambda: ticked() == ["Owls", "Wrens"])
    key("alt+b")

    bar = wait_for("the copy's progress bar", lambda: find(top_window(app, "Backup Data"), R.PROGRESS_BAR,
                                                            "Copy progress"))
    value = bar  # its Value interface
    maximum = value.get_maximum_value()
    if maximum <= 0:
        raise Failure("the copy's progress bar has the maximum %s" % maximum)
    seen = [value.get_current_value()]
    # Wrens cannot be copied: a box says so once the run is over, the bar still up behind it.
    end = time.monotonic() + 30
    box = None
    while box is None:
        if time.monotonic() > end:
            raise Failure("the backup did not end; the bar read %s" % seen)
        try:
            v = value.get_current_value()
        except GLibError as e:
            raise Failure("the progress bar went before the copy's end was said (%s); it read %s" % (e, seen))
        if v != seen[-1]:
            seen.append(v)
        box = steady(lambda: next((w for w in children(app) if w.get_role() == R.ALERT and showing(w)), None))
        time.sleep(0.02)
    final = value.get_current_value()
    if final != seen[-1]:
        seen.append(final)
    read_all(app, "The backup's failure box")
    # The bar gives each listed team a third; Owls's, the second, fills as its bytes are read.
    within_owls = [v for v in seen if maximum / 3 + 1 < v < maximum * 2 / 3 - 1]
    if seen != sorted(seen) or final != maximum or len(within_owls) < 2:
        raise Failure("the copy's progress bar read %s of %s: it should rise step by step through Owls's "
                      "megabytes and end at its maximum" % (seen, maximum))
    print("The copy's progress bar read %s of %s" % (seen, maximum))
    wait_for("the failure box to take the keys", lambda: states(box).contains(S.ACTIVE))
    key("Return")
    wait_for("the Backup dialog to close at the copy's end", lambda: not top_window(app, "Backup Data"))
    copied = os.path.join(home, "stick", "Owls", "stats.dax")
    if not os.path.isfile(copied) or os.path.getsize(copied) != STATS_RECORD * BIG_STATS_RECORDS:
        raise Failure("Owls's stats.dax was not backed up whole")


def say_windows():
    """The windows shown, for a failure's reader."""
    print("The windows shown then:", file=sys.stderr)
    app = program_app()
    for w in children(app) if app else ():
        print("  %s %r%s" % (w.get_role_name(), w.get_name(), "" if showing(w) else " (not showing)"),
              file=sys.stderr)
    area = find(main_window(app), R.LAYERED_PANE, "Work area") if app and main_window(app) else None
    for w in children(area) if area else ():
        print("    in the work area: %s %r%s" % (w.get_role_name(), w.get_name(),
                                              "" if showing(w) else " (not showing)"), file=sys.stderr)


def main():
    what, home = sys.argv[1], sys.argv[2]
    if what == "prepare":
        prepare(home)
        return 0
    try:
        check(home, what == "all")
    except Failure as e:
        print("FAILED: %s" % e, file=sys.stderr)
        if not isinstance(e, Unnamed):
            for p in problems:
                print("  and before: " + p, file=sys.stderr)
            try:
                say_windows()
            except GLibError:
                pass
        return 1
    print("Every window read over AT-SPI: every item shown has its name.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
