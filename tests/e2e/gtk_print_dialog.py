"""Prints one page from GTK 3's own print dialog, driven as a person would.

    gtk_print_dialog.py --printer NAME [--choose LABEL=CHOICE]...
                        [--type LABEL=TEXT]... [--masked LABEL]...
                        [--screenshot FILE] [--job-name NAME]

An application's print operation opens the dialog (GtkPrintUnixDialog); the
script then clicks the printer NAME in the printer list, waits until the
printer's PPD options are on the dialog's tabs, and, on the tab that holds
them, picks CHOICE (the text shown) in the list next to the label LABEL, or
types TEXT key by key into the text entry next to LABEL, after emptying it.
--masked LABEL fails unless the entry next to LABEL hides what is typed.
--screenshot saves the dialog, showing that tab, as a PNG. Then it presses
Print and waits until GTK has handed the job to CUPS.

Prints one line per step on standard output, "widget LABEL: ..." for the
option widgets it met. Exit status 0 when the job was sent, 1 otherwise (a
label or choice not found, a step not reached in time, the job not sent).
Runs against the CUPS server named by CUPS_SERVER on the X display named by
DISPLAY; it needs Debian's python3-gi, python3-gi-cairo and gir1.2-gtk-3.0.
"""

import argparse
import sys
import time

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("Gdk", "3.0")
from gi.repository import Gdk, GLib, GObject, Gtk  # noqa: E402

# How long each step may take: the dialog to open, the printer's options to
# arrive from CUPS, the job to be sent.
STEP_SECONDS = 30
POLL_MS = 50

# The printer list's model column with the printer's name.
PRINTER_LIST_NAME_COLUMN = 1


class Failure(Exception):
    pass


def type_name(widget):
    return GObject.type_name(widget.__gtype__)


def descendants(widget):
    yield widget
    if isinstance(widget, Gtk.Container):
        for child in widget.get_children():
            yield from descendants(child)


def label_text(text):
    """A label as a person reads it: no mnemonic underscore, no colon."""
    return text.replace("_", "").rstrip(":").strip()


def print_dialog():
    for window in Gtk.Window.list_toplevels():
        if type_name(window) == "GtkPrintUnixDialog" and window.get_mapped():
            return window
    return None


def option_widgets(dialog):
    """{label: GtkPrinterOptionWidget} for the printer's options on every
    tab. A list or entry option sits beside its label in a grid row; a
    check box option carries its label itself."""
    found = {}
    for grid in descendants(dialog):
        if not isinstance(grid, Gtk.Grid):
            continue
        rows = {}
        for child in grid.get_children():
            row = grid.child_get_property(child, "top-attach")
            rows.setdefault(row, []).append(child)
        for children in rows.values():
            labels = [c for c in children if isinstance(c, Gtk.Label)]
            options = [c for c in children if type_name(c) == "GtkPrinterOptionWidget"]
            for option in options:
                if labels:
                    found[label_text(labels[0].get_text())] = option
                else:
                    for check in descendants(option):
                        if isinstance(check, Gtk.CheckButton):
                            found[label_text(check.get_label())] = option
    return found


def first(widget, cls):
    for w in descendants(widget):
        if isinstance(w, cls):
            return w
    return None


def describe(option):
    """What a person sees of an option widget: its kind and state."""
    combo = first(option, Gtk.ComboBox)
    entry = first(option, Gtk.Entry)
    check = first(option, Gtk.CheckButton)
    if combo is not None and combo.get_has_entry():
        choices = [row[0] for row in combo.get_model()]
        return "list with text entry (%s), choices %s, entry %r" % (
            "masked" if not entry.get_visibility() else "plain",
            choices,
            "*" * len(entry.get_text()) if not entry.get_visibility() else entry.get_text(),
        )
    if combo is not None:
        choices = [row[0] for row in combo.get_model()]
        return "list, choices %s, shows %r" % (choices, choices[combo.get_active()] if combo.get_active() >= 0 else None)
    if entry is not None:
        return "text entry %r" % entry.get_text()
    if check is not None:
        return "check box %s" % ("on" if check.get_active() else "off")
    return "other"


class Driver:
    def __init__(self, args):
        self.args = args
        self.failure = None

    def wait_for(self, what, condition):
        deadline = time.monotonic() + STEP_SECONDS
        while time.monotonic() < deadline:
            result = condition()
            if result:
                return result
            while Gtk.events_pending():
                Gtk.main_iteration()
            time.sleep(POLL_MS / 1000)
        raise Failure("%s: not within %ss" % (what, STEP_SECONDS))

    def pick_printer(self, dialog):
        tree = first(dialog, Gtk.TreeView)

        def row():
            for r in tree.get_model():
                if r[PRINTER_LIST_NAME_COLUMN] == self.args.printer:
                    return r
            return None

        found = self.wait_for("printer %s in the list" % self.args.printer, row)
        tree.set_cursor(found.path, None, False)
        print("printer: %s" % self.args.printer)

    def wanted_labels(self):
        return [pair.split("=", 1)[0] for pair in self.args.choose + self.args.type] + self.args.masked

    def ready(self, options):
        """The options the steps need, once the printer's have replaced the
        dialog's placeholders: a list holding the choice to pick, an entry
        to type into."""
        for pair in self.args.choose:
            label, choice = pair.split("=", 1)
            combo = first(options[label], Gtk.ComboBox) if label in options else None
            if combo is None or choice not in [row[0] for row in combo.get_model()]:
                return None
        for label in [pair.split("=", 1)[0] for pair in self.args.type] + self.args.masked:
            if label not in options or first(options[label], Gtk.Entry) is None:
                return None
        return options

    def show_options_tab(self, dialog, options):
        notebook = first(dialog, Gtk.Notebook)
        some = options[self.wanted_labels()[0]] if self.wanted_labels() else None
        for index in range(notebook.get_n_pages()):
            page = notebook.get_nth_page(index)
            if some is not None and some.is_ancestor(page):
                notebook.set_current_page(index)
                print("tab: %s" % notebook.get_tab_label_text(page))
                return

    def choose(self, options, label, choice):
        combo = first(options[label], Gtk.ComboBox)
        for index, row in enumerate(combo.get_model()):
            if row[0] == choice:
                combo.set_active(index)
                print("chose %s: %s" % (label, choice))
                return
        raise Failure("no choice %r for %s" % (choice, label))

    def type_into(self, dialog, options, label, text):
        entry = first(options[label], Gtk.Entry)
        if entry is None:
            raise Failure("no text entry for %s" % label)
        entry.grab_focus()
        entry.select_region(0, -1)
        self.press(dialog, Gdk.KEY_BackSpace)
        for character in text:
            self.press(dialog, Gdk.unicode_to_keyval(ord(character)))
        shown = entry.get_text() if entry.get_visibility() else "*" * len(entry.get_text())
        print("typed %s: %s" % (label, shown))
        if len(entry.get_text()) != len(text):
            raise Failure("the entry for %s holds %d characters, not %d" % (label, len(entry.get_text()), len(text)))

    def press(self, dialog, keyval):
        """One key pressed and released on the dialog's window, as the X
        server would deliver it: GTK routes it to the focused entry."""
        keymap = Gdk.Keymap.get_for_display(dialog.get_display())
        ok, keys = keymap.get_entries_for_keyval(keyval)
        keycode = keys[0].keycode if ok and keys else 0
        seat = dialog.get_display().get_default_seat()
        for kind in (Gdk.EventType.KEY_PRESS, Gdk.EventType.KEY_RELEASE):
            event = Gdk.Event.new(kind)
            event.key.window = dialog.get_window()
            event.key.send_event = 1
            event.key.time = Gtk.get_current_event_time()
            event.key.state = 0
            event.key.keyval = keyval
            event.key.hardware_keycode = keycode
            event.set_device(seat.get_keyboard())
            Gtk.main_do_event(event)
        while Gtk.events_pending():
            Gtk.main_iteration()

    def screenshot(self, dialog):
        drawn = []
        handler = dialog.connect_after("draw", lambda *_: drawn.append(True))
        dialog.queue_draw()
        self.wait_for("the dialog drawn", lambda: drawn)
        dialog.disconnect(handler)
        window = dialog.get_window()
        picture = Gdk.pixbuf_get_from_window(window, 0, 0, window.get_width(), window.get_height())
        picture.savev(self.args.screenshot, "png", [], [])
        print("screenshot: %s" % self.args.screenshot)

    def drive(self):
        dialog = self.wait_for("the print dialog", print_dialog)
        print("dialog: open")
        self.pick_printer(dialog)
        options = self.wait_for(
            "the printer's options %s" % self.wanted_labels(), lambda: self.ready(option_widgets(dialog))
        )
        for label in sorted(options):
            print("widget %s: %s" % (label, describe(options[label])))
        self.show_options_tab(dialog, options)
        for label in self.args.masked:
            entry = first(options[label], Gtk.Entry)
            if entry is None or entry.get_visibility():
                raise Failure("the entry for %s does not hide what is typed" % label)
        for pair in self.args.choose:
            self.choose(options, *pair.split("=", 1))
        for pair in self.args.type:
            self.type_into(dialog, options, *pair.split("=", 1))
        # The dialog disables Print while it takes in a change; a person
        # waits for it, and so does the picture.
        button = dialog.get_widget_for_response(Gtk.ResponseType.OK)
        self.wait_for("the Print button enabled", button.is_sensitive)
        if self.args.screenshot:
            self.screenshot(dialog)
        button.clicked()
        print("pressed: Print")

    def step(self):
        try:
            self.drive()
        except Failure as failure:
            self.failure = str(failure)
            dialog = print_dialog()
            if dialog is not None:
                dialog.response(Gtk.ResponseType.CANCEL)
        return False


def draw_page(_operation, context, _page):
    cr = context.get_cairo_context()
    cr.set_font_size(24)
    cr.move_to(72, 144)
    cr.show_text("Printed from the GTK print dialog")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--printer", required=True)
    parser.add_argument("--choose", action="append", default=[])
    parser.add_argument("--type", action="append", default=[])
    parser.add_argument("--masked", action="append", default=[])
    parser.add_argument("--screenshot")
    parser.add_argument("--job-name", default="gtk-dialog")
    args = parser.parse_args()
    if not (args.choose or args.type or args.masked):
        # The labels named tell when the printer's options have arrived.
        parser.error("name at least one option by its label")

    driver = Driver(args)
    operation = Gtk.PrintOperation()
    operation.set_n_pages(1)
    operation.set_job_name(args.job_name)
    operation.connect("draw-page", draw_page)
    finished = []

    def status_changed(op):
        print("status: %s" % op.get_status().value_nick)
        if op.get_status() in (Gtk.PrintStatus.FINISHED, Gtk.PrintStatus.FINISHED_ABORTED):
            finished.append(op.get_status())

    operation.connect("status-changed", status_changed)
    GLib.idle_add(driver.step)
    result = operation.run(Gtk.PrintOperationAction.PRINT_DIALOG, None)
    if driver.failure:
        print("FAIL: %s" % driver.failure, file=sys.stderr)
        return 1
    if result != Gtk.PrintOperationResult.APPLY:
        print("FAIL: the print operation ended %s" % result.value_nick, file=sys.stderr)
        return 1
    try:
        driver.wait_for("the job sent", lambda: finished)
    except Failure as failure:
        print("FAIL: %s" % failure, file=sys.stderr)
        return 1
    if finished[0] != Gtk.PrintStatus.FINISHED:
        print("FAIL: GTK reports the job %s" % finished[0].value_nick, file=sys.stderr)
        return 1
    print("sent: %s" % args.job_name)
    return 0


if __name__ == "__main__":
    sys.exit(main())
