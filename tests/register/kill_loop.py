#!/usr/bin/python3
"""Kills plicario-cli with SIGKILL during append, register-mail and annul, and checks the register after every kill.

Usage: kill_loop.py PLICARIO_CLI [--runs N] [--seed N] [--keep]

Each command gets a program folder of its own in one temporary folder. Each run starts the command and sends SIGKILL
after a random delay: every other run anywhere from the start to a little after the time one uninterrupted run of that
command takes (measured first, and again every few runs as the machine's load changes), the others near that time, where
the write is; so kills land before, during and after the write. After every run a dump opens the register, then:
- verify exits 0 and warns of nothing (no file without a card, no note of an interrupted save, no waiting folder);
- the cards stored before the run are unchanged, and the run added all of its cards or none;
- every number a completed run printed is in the register; a completed annulment is in the journal, no other is;
- every file in Documenti_Allegati is named by a card, and every document a card names is there;
- no .plicario-attesa-* folder is left in the program folder.
At the end of each command's runs one more command opens the register book (an annulment of a number the register
does not hold), and what is still left over then is counted. Prints a summary and exits 1 on any failure.
Standard library only.
"""

import argparse
import base64
import datetime
import json
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

BATCH = 200
ATTACHMENT_BYTES = 128 * 1024
DOCUMENT_FIELDS = ("Copia", "File01", "File02", "File03")
ABSENT_NUMBER = "999999999"
CALIBRATION_RUNS = 3
RECALIBRATE_EVERY = 5


def card_lines(count, tag):
    cards = (json.dumps({"Tipologia": "In entrata", "Oggetto": "%s %d" % (tag, i), "Mittente": "Rossi"})
             for i in range(count))
    return ("\n".join(cards) + "\n").encode()


def write_message(path, run):
    def attachment(name, seed):
        data = bytes((seed * 7 + i * 13) & 0xFF for i in range(256)) * (ATTACHMENT_BYTES // 256)
        body = base64.encodebytes(data).decode().replace("\n", "\r\n")
        return ("--q\r\nContent-Type: application/pdf\r\nContent-Transfer-Encoding: base64\r\n"
                'Content-Disposition: attachment; filename="%s"\r\n\r\n%s' % (name, body))

    # A message of its own for each run: the register takes a message once.
    mail = ("From: Rossi <rossi@example.it>\r\nTo: ufficio@example.it\r\nSubject: Richiesta con due allegati\r\n"
            "Message-ID: <prova-%d@example.it>\r\n" % run +
            'MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary="q"\r\n\r\n'
            "--q\r\nContent-Type: text/plain; charset=utf-8\r\n\r\nSi vedano gli allegati.\r\n")
    mail += attachment("relazione.pdf", 1) + attachment("planimetria.pdf", 2) + "--q--\r\n"
    with open(path, "w", newline="") as f:
        f.write(mail)


class Phase:
    """One command's runs, in a program folder of its own."""

    def __init__(self, name, cli, work, rng, failures):
        self.name = name
        self.cli = cli
        self.folder = os.path.join(work, name)
        os.mkdir(self.folder)
        self.rng = rng
        self.year = str(datetime.date.today().year)
        self.failures = failures
        self.seen = set()  # failures already told, so a left-over is reported once and not after every run
        self.counts = dict.fromkeys(("completed", "killed before writing", "killed mid-write",
                                     "killed after commit"), 0)
        self.left = dict.fromkeys(("rollback notes", "documents notes"), 0)
        self.waiting_by_kind = {}
        self.warned = {}
        self.delay = 0.0
        self.residue = ""
        self.seconds = {"tool": 0.0, "dump": 0.0, "verify": 0.0}
        self.cards = []  # the register as the last dump showed it
        self.durations = []  # of the uninterrupted runs

    # The tool.

    def run(self, args, stdin=None, kill_after=None):
        """(exit code, stdout, stderr, seconds); a negative code is the signal that ended the tool."""
        start = time.monotonic()
        p = subprocess.Popen([self.cli, "--folder", self.folder] + args, stdin=subprocess.PIPE,
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        if kill_after is None:
            out, err = p.communicate(stdin)
        else:
            if stdin:
                # The batch fits the pipe's buffer: the write does not wait for the tool to read it.
                p.stdin.write(stdin)
            p.stdin.close()
            p.stdin = None
            time.sleep(kill_after)
            if p.poll() is None:
                p.send_signal(signal.SIGKILL)
            out, err = p.communicate()
        return p.returncode, out.decode(errors="replace"), err.decode(errors="replace"), time.monotonic() - start

    def fail(self, what, text, once=None):
        key = once if once is not None else (what, text)
        if key in self.seen:
            return
        self.seen.add(key)
        self.failures.append("%s %s: %s" % (self.name, what, text))

    # The folder.

    def path(self, name):
        return os.path.join(self.folder, name)

    def kept_files(self):
        folder = self.path("Documenti_Allegati")
        return sorted(os.listdir(folder)) if os.path.isdir(folder) else []

    def waiting_folders(self):
        return sorted(n for n in os.listdir(self.folder) if n.startswith(".plicario-attesa-"))

    def state(self):
        sizes = [os.path.getsize(self.path(n)) if os.path.exists(self.path(n)) else -1
                 for n in (self.year + ".prt", self.year + ".storico")]
        return sizes, self.kept_files()

    def dump(self, what):
        code, out, err, _ = self.run(["dump", "register", self.year])
        if code != 0:
            self.fail(what, "dump exited %d: %s" % (code, err.strip()[:300]))
        return [json.loads(line) for line in out.splitlines() if line.strip()]

    def annulled(self):
        # Read after a dump opened the register, so the journal line of an annulment killed before commit is gone.
        numbers = []
        path = self.path(self.year + ".storico")
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                for line in f:
                    if '"annullamento"' in line:
                        numbers.append(json.loads(line)["numero"])
        return numbers

    def verify(self, what):
        code, out, err, _ = self.run(["verify", "register", self.year])
        if code != 0:
            self.fail(what, "verify exited %d:\n    %s" % (code, (out + err).strip().replace("\n", "\n    ")))
        if "Avvisi:" not in out:
            return
        for line in out.split("Avvisi:", 1)[1].splitlines():
            if not line.startswith("  "):
                continue
            kind = ("file senza scheda" if "non è nominato" in line else
                    "nota di un salvataggio interrotto" if "la nota" in line else
                    "cartella di attesa" if "cartella di attesa" in line else "altro")
            self.warned.setdefault(kind, set()).add(line)
            self.fail(what, "verify warns: " + line.strip().replace(self.folder + os.sep, ""), once=line)

    def check_folder(self, cards, what):
        named = {c[f].strip() for c in cards for f in DOCUMENT_FIELDS if c.get(f, "").strip()}
        kept = set(self.kept_files())
        for name in sorted(kept - named):
            self.fail(what, "file %s in Documenti_Allegati, named by no card, after the next open" % name,
                      once=("orphan", name))
        if named - kept:
            self.fail(what, "documents a card names are missing: %s" % sorted(named - kept))
        for name in self.waiting_folders():
            files = len(os.listdir(self.path(name)))
            self.fail(what, "waiting folder %s (%d files) left after the next open" % (name, files), once=name)

    # The runs.

    def typical_duration(self):
        # The median of the last warm runs, so the delays follow the machine's load as it changes.
        warm = sorted(self.durations[1:][-3:])
        return warm[len(warm) // 2]

    def uninterrupted(self, k, make_args, added, check_run):
        args, stdin = make_args(k)
        code, out, err, seconds = self.run(args, stdin)
        if code != 0:
            self.fail("uninterrupted run", "exited %d: %s" % (code, err.strip()[:300]))
            return False
        after = self.dump("uninterrupted run")
        if len(after) != len(self.cards) + added:
            self.fail("uninterrupted run", "%d cards after a run on %d" % (len(after), len(self.cards)))
        check_run("uninterrupted run", k, code, out, self.cards, after)
        self.cards = after
        self.durations.append(seconds)
        return True

    def killed_run(self, i, k, delay, make_args, added, check_run):
        what = "run %d" % (i + 1)
        before = self.cards
        state_before = self.state()
        waiting_before = set(self.waiting_folders())
        args, stdin = make_args(k)
        code, out, err, seconds = self.run(args, stdin, kill_after=delay)
        self.seconds["tool"] += seconds

        # What the kill left, before anything opens the register again.
        rollback = os.path.exists(self.path(self.year + ".prt.ripristino"))
        documents = os.path.exists(self.path(self.year + ".allegati-in-corso"))
        self.left["rollback notes"] += rollback
        self.left["documents notes"] += documents
        new_waiting = len(set(self.waiting_folders()) - waiting_before)

        started = time.monotonic()
        cards = self.cards = self.dump(what)
        self.seconds["dump"] += time.monotonic() - started
        kind = None
        if code == 0:
            kind = "completed"
        elif code == -signal.SIGKILL:
            kind = "killed " + ("mid-write" if rollback or documents else
                                "after commit" if self.state() != state_before else "before writing")
        else:
            self.fail(what, "exited %d: %s" % (code, err.strip()[:300]))
        if kind:
            self.counts[kind] += 1
            if new_waiting:
                self.waiting_by_kind[kind] = self.waiting_by_kind.get(kind, 0) + new_waiting
        if cards[:len(before)] != before:
            self.fail(what, "cards stored before the run changed")
        if len(cards) not in (len(before), len(before) + added):
            self.fail(what, "%d cards after a run on %d: neither all nor none of its %d" %
                      (len(cards), len(before), added))
        if code == 0 and len(cards) != len(before) + added:
            self.fail(what, "exit 0 but %d cards after a run on %d" % (len(cards), len(before)))
        check_run(what, k, code, out, before, cards)
        started = time.monotonic()
        self.verify(what)
        self.seconds["verify"] += time.monotonic() - started
        self.check_folder(cards, what)

    def loop(self, runs, make_args, added, check_run):
        """`make_args(k)` gives the k-th run's (args, stdin); `added` is how many cards a whole run adds;
        `check_run(what, k, code, out, before, after)` checks what a run did."""
        self.cards = self.dump("before the runs")
        k = 0
        # The first run pays for cold caches; it and a few warm ones are not killed.
        for _ in range(CALIBRATION_RUNS):
            if not self.uninterrupted(k, make_args, added, check_run):
                return
            k += 1
        self.delay = self.typical_duration()
        for i in range(runs):
            if i > 0 and i % RECALIBRATE_EVERY == 0:
                if not self.uninterrupted(k, make_args, added, check_run):
                    return
                k += 1
                self.delay = self.typical_duration()
            # Half the kills anywhere in a run and a little after it, half near its end, where the write is.
            share = self.rng.uniform(0, 1.3) if i % 2 == 0 else self.rng.uniform(0.6, 1.1)
            self.killed_run(i, k, share * self.delay, make_args, added, check_run)
            k += 1

        # One more open of the register book: what it does not clear stays for good.
        code, _, err, _ = self.run(["annul", "register", self.year, ABSENT_NUMBER, "--reason", "nessuna"])
        if code != 2:
            self.fail("final open", "annul of an absent number exited %d: %s" % (code, err.strip()[:300]))
        cards = self.dump("final open")
        named = {c[f].strip() for c in cards for f in DOCUMENT_FIELDS if c.get(f, "").strip()}
        orphans = sorted(set(self.kept_files()) - named)
        waiting = self.waiting_folders()
        notes = [n for n in (self.year + ".prt.ripristino", self.year + ".allegati-in-corso")
                 if os.path.exists(self.path(n))]
        self.residue = "%d files without a card, %d waiting folders, %d notes" % (len(orphans), len(waiting),
                                                                                  len(notes))
        if orphans or waiting or notes:
            self.fail("final open", "left after the register book opened again: " + self.residue)

    def summary(self):
        times = ", ".join("%s %.1f s" % item for item in self.seconds.items())
        counts = ", ".join("%d %s" % (v, k) for k, v in self.counts.items())
        waiting = ", ".join("%d by runs %s" % (v, k) for k, v in self.waiting_by_kind.items()) or "none"
        left = ", ".join(["%d %s" % (v, k) for k, v in self.left.items()] +
                         ["%d waiting folders (%s)" % (sum(self.waiting_by_kind.values()), waiting)])
        warned = ", ".join("%d %s" % (len(v), k) for k, v in sorted(self.warned.items())) or "none"
        return ("%s: %d runs, one run %d ms: %s\n    time in the tool, dump and verify: %s\n"
                "    left right after the runs: %s\n    different verify warnings after the next open: %s\n"
                "    after a last open of the book: %s"
                % (self.name, sum(self.counts.values()), round(self.delay * 1000), counts, times, left, warned,
                   self.residue))


def append_phase(phase, runs):
    batch = card_lines(BATCH, "Lotto")

    def check(what, k, code, out, before, after):
        printed = out.split()
        if code == 0 and printed != [c["Numero"] for c in after[len(before):]]:
            phase.fail(what, "printed %d numbers (%s...), not the new cards' numbers" %
                       (len(printed), " ".join(printed[:3])))
        if code != 0 and printed and len(after) == len(before):
            phase.fail(what, "printed numbers %s... of a batch that is not in the register" % " ".join(printed[:3]))

    phase.loop(runs, lambda k: (["append", "register", phase.year], batch), BATCH, check)


def mail_phase(phase, runs, work):
    def message(k):
        path = os.path.join(work, "due_allegati_%d.eml" % k)
        write_message(path, k)
        return path

    def check(what, k, code, out, before, after):
        try:
            number = json.loads(out)["numero"]
        except ValueError:
            if code == 0:
                phase.fail(what, "exit 0 without the card: %r" % out[:200])
            return
        if number not in {c["Numero"] for c in after[len(before):]}:
            phase.fail(what, "printed number %s is not a new card's" % number)

    phase.loop(runs, lambda k: (["register-mail", phase.year, message(k)], None), 1, check)


def annul_phase(phase, runs):
    # One card for each run, the uninterrupted ones included.
    cards = CALIBRATION_RUNS + runs + runs // RECALIBRATE_EVERY
    code, _, err, _ = phase.run(["append", "register", phase.year], card_lines(cards, "Da annullare"))
    if code != 0:
        phase.fail("set-up", "append exited %d: %s" % (code, err.strip()[:300]))
        return
    known = []

    def args(k):
        return ["annul", "register", phase.year, str(k + 1), "--reason", "Prova di interruzione %d" % (k + 1)], None

    def check(what, k, code, out, before, after):
        annulled = phase.annulled()
        if annulled[:len(known)] != known or len(set(annulled)) != len(annulled):
            phase.fail(what, "the journal's earlier annulments changed: %s" % annulled)
        if set(annulled) - set(known) - {str(k + 1)}:
            phase.fail(what, "annulments nobody asked for: %s" % sorted(set(annulled) - set(known)))
        if code == 0 and str(k + 1) not in annulled:
            phase.fail(what, "protocol %d annulled with exit 0 is not in the journal" % (k + 1))
        known[:] = annulled

    phase.loop(runs, args, 0, check)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("cli", help="the plicario-cli program")
    parser.add_argument("--runs", type=int, default=40, help="runs of each command (default 40)")
    parser.add_argument("--seed", type=int, help="seed of the delays (default: a random one, printed)")
    parser.add_argument("--keep", action="store_true", help="keep the temporary folder")
    o = parser.parse_args()
    seed = o.seed if o.seed is not None else random.randrange(1 << 30)
    rng = random.Random(seed)
    cli = os.path.abspath(o.cli)
    work = tempfile.mkdtemp(prefix="plicario-kill-loop-")
    started = time.monotonic()
    failures = []
    phases = []
    try:
        for name, body in (("append", lambda p: append_phase(p, o.runs)),
                           ("register-mail", lambda p: mail_phase(p, o.runs, work)),
                           ("annul", lambda p: annul_phase(p, o.runs))):
            phase = Phase(name, cli, work, rng, failures)
            phases.append(phase)
            body(phase)
    finally:
        if not o.keep:
            shutil.rmtree(work, ignore_errors=True)

    print("kill loop: seed %d, %.1f s%s" % (seed, time.monotonic() - started, ", kept in " + work if o.keep else ""))
    for phase in phases:
        print("  " + phase.summary())
    print("  failures: %d" % len(failures))
    # What even a last open of the register book left comes first.
    failures.sort(key=lambda f: " final open: " not in f)
    for f in failures[:40]:
        print("  FAIL " + f)
    if len(failures) > 40:
        print("  ... and %d more" % (len(failures) - 40))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
