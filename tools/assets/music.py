"""A small composer for the game's three General MIDI tunes, and the SMF writer.

A tune is a list of sections. Each section gives its chords (one per bar, as scale
degrees), its melody (scale degrees with lengths in eighths), and how the band plays
under it: a bass figure, a pad holding the chord, an optional arpeggio and a drum
groove. The composer turns that into notes; the melodies are written out by hand.
"""

import struct

PPQ = 480
EIGHTH = PPQ // 2
BAR = 8 * EIGHTH  # every tune is in 4/4

MINOR = [0, 2, 3, 5, 7, 8, 10]
MAJOR = [0, 2, 4, 5, 7, 9, 11]

# General MIDI drum keys
KICK, RIM, SNARE, HAT, OPEN_HAT, CRASH, RIDE = 36, 37, 38, 42, 46, 49, 51


def pitch_of(token, root, scale):
    """"5", "#4", "b7", "1'" (an octave up) or "5," (an octave down) to a MIDI key."""
    shift = 0
    while token and token[0] in "#b":
        shift += 1 if token[0] == "#" else -1
        token = token[1:]
    octave = token.count("'") - token.count(",")
    degree = int(token.strip("',")) - 1
    return root + 12 * (octave + degree // 7) + scale[degree % 7] + shift


def chord_of(token, root, scale):
    """A triad on a scale degree; "5M" makes it major (the minor key's dominant)."""
    major = token.endswith("M")
    degree = int(token.rstrip("M")) - 1
    keys = [root + 12 * ((degree + k) // 7) + scale[(degree + k) % 7] for k in (0, 2, 4)]
    if major and keys[1] - keys[0] == 3:
        keys[1] += 1
    return keys


class Section:
    def __init__(self, chords, melody="", bass="drive", drums="main", pad=True, arp=False,
                 lead_shift=0, fill=False, crash=True, lead=True):
        self.chords = chords.split()
        self.melody = melody.split()
        self.bass, self.drums, self.pad, self.arp = bass, drums, pad, arp
        self.lead_shift, self.fill, self.crash, self.lead = lead_shift, fill, crash, lead


class Tune:
    """Channels: 0 lead, 1 bass, 2 pad, 3 arpeggio, 9 drums."""

    def __init__(self, name, tempo, root, scale, programs, grooves):
        self.name, self.tempo, self.root, self.scale = name, tempo, root, scale
        self.programs = programs  # channel -> (program, volume, pan)
        self.grooves = grooves  # name -> {drum key: 16-step pattern}
        self.events = {ch: [] for ch in (0, 1, 2, 3, 9)}
        self.length = 0

    def note(self, channel, start, duration, key, velocity):
        self.events[channel].append((start, 1, bytes([0x90 | channel, key, velocity])))
        self.events[channel].append((start + duration, 0, bytes([0x80 | channel, key, 0])))

    def add(self, section):
        start = self.length
        root, scale = self.root, self.scale
        for bar, chord in enumerate(section.chords):
            t = start + bar * BAR
            keys = chord_of(chord, root, scale)
            self.play_bass(section.bass, t, keys)
            if section.pad:
                for k in keys:
                    self.note(2, t, BAR - 10, in_range(k, 64), 52)
            if section.arp:
                low = in_range(keys[0] + 12, 84)
                pattern = [low, low + keys[1] - keys[0], low + keys[2] - keys[0], low + 12] * 4
                for i, k in enumerate(pattern):
                    self.note(3, t + i * PPQ // 4, PPQ // 4 - 20, k, 58 if i % 4 else 72)
            last = bar == len(section.chords) - 1
            self.play_drums(section.drums, t, fill=section.fill and last,
                            crash=section.crash and bar == 0)
        if section.lead and section.melody:
            self.play_melody(section, start)
        self.length = start + len(section.chords) * BAR

    def play_melody(self, section, start):
        t = start
        for token in section.melody:
            key, length = token.split(":")
            duration = int(length) * EIGHTH
            if key != "r":
                pitch = pitch_of(key, self.root, self.scale) + section.lead_shift
                velocity = 104 if (t - start) % (2 * EIGHTH) == 0 else 92
                self.note(0, t, duration - 24, pitch, velocity)
            t += duration
        if t != start + len(section.chords) * BAR:
            raise ValueError("%s: melody of %d eighths over %d bars" % (
                self.name, (t - start) // EIGHTH, len(section.chords)))

    def play_bass(self, style, t, keys):
        r = keys[0] - 24 if keys[0] - 24 >= 28 else keys[0] - 12
        fifth = r + 7
        figures = {
            "drive": [r, r, r + 12, r, r, r, r + 12, fifth],
            "gallop": [r, r, r, r, r + 12, r, r, r, r, r, fifth, r, r + 12, r, fifth, r],
            "pulse": [r, None, None, None, fifth, None, None, None],
            "walk": [r, None, fifth, None, r + 12, None, fifth, None],
        }
        figure = figures[style]
        step = BAR // len(figure)
        for i, key in enumerate(figure):
            if key is None:
                continue
            length = step
            while i + length // step < len(figure) and figure[i + length // step] is None:
                length += step
            self.note(1, t + i * step, length - 20, key, 100 if i % 4 == 0 else 84)

    def play_drums(self, groove, t, fill, crash):
        pattern = dict(self.grooves[groove])
        if fill:
            pattern[SNARE] = pattern.get(SNARE, "." * 16)[:12] + "xxxx"
        if crash:
            self.note(9, t, EIGHTH, CRASH, 96)
        for key, steps in pattern.items():
            for i, c in enumerate(steps):
                if c != ".":
                    velocity = 110 if c == "X" else (88 if i % 4 == 0 else 70)
                    self.note(9, t + i * PPQ // 4, PPQ // 4 - 10, key, velocity)

    def smf(self):
        """A format-1 standard MIDI file; every track ends exactly at the tune's end, so
        a player that restarts it at its end loops it on the beat."""
        end = self.length

        def track(events, name):
            data = bytearray(meta(0, 0x03, name.encode()))
            now = 0
            for tick, _, message in sorted(events, key=lambda e: (e[0], e[1])):
                data += varlen(tick - now) + message
                now = tick
            data += varlen(end - now) + b"\xff\x2f\x00"
            return b"MTrk" + struct.pack(">I", len(data)) + bytes(data)

        tempo = int(60_000_000 / self.tempo)
        conductor = [(0, 0, b"\xff\x51\x03" + tempo.to_bytes(3, "big")),
                     (0, 0, b"\xff\x58\x04\x04\x02\x18\x08")]
        tracks = [track(conductor, self.name)]
        names = {0: "lead", 1: "bass", 2: "pad", 3: "arpeggio", 9: "drums"}
        for channel, events in self.events.items():
            if not events:
                continue
            program, volume, pan = self.programs[channel]
            setup = [(0, 0, bytes([0xC0 | channel, program])), (0, 0, bytes([0xB0 | channel, 7, volume])),
                     (0, 0, bytes([0xB0 | channel, 10, pan])), (0, 0, bytes([0xB0 | channel, 91, 40]))]
            tracks.append(track(setup + events, names[channel]))
        header = b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks), PPQ)
        return header + b"".join(tracks)

    def seconds(self):
        return self.length / PPQ * 60.0 / self.tempo


def in_range(key, highest):
    """The key moved down by octaves until it is at most `highest`."""
    while key > highest:
        key -= 12
    return key


def meta(delta, kind, payload):
    return varlen(delta) + bytes([0xFF, kind]) + varlen(len(payload)) + payload


def varlen(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


DRIVE = {KICK: "x...x...x...x...", SNARE: "....x.......x...", HAT: "x.x.x.x.x.x.x.xx"}
DRIVE_LIGHT = {KICK: "x.......x.......", HAT: "x...x...x...x..."}
BOSS = {KICK: "x..x..x...x..x..", SNARE: "....X.......X...", HAT: "xxxxxxxxxxxxxxxx"}
BOSS_HALF = {KICK: "x.........x.....", SNARE: "........X.......", RIDE: "x.x.x.x.x.x.x.x."}
SOFT = {KICK: "x.......x.......", RIM: "....x.......x...", HAT: "..x...x...x...x."}
HUSH = {RIDE: "x.......x......."}


def stage_tune():
    """zu_disky: the stage, E minor at 150 beats a minute, 64 bars (about 102 s), made
    to loop: it ends on the dominant and starts again on the tonic."""
    t = Tune("zu_disky", 150, 64, MINOR,
             {0: (80, 100, 64), 1: (38, 110, 60), 2: (89, 70, 70), 3: (81, 60, 40), 9: (0, 110, 64)},
             {"main": DRIVE, "light": DRIVE_LIGHT})
    a = ("1:2 3:2 5:3 3:1  6:3 5:1 3:2 1:2  7:2 2':2 4':2 2':2  1':6 r:2 "
         "5:1 5:1 1':2 7:1 6:1 5:2  3:2 6:2 5:1 3:1 1:2  4:2 6:2 1':3 7:1  5:3 4:1 2:2 7,:2")
    b = ("1':3 7:1 6:2 4:2  2':3 1':1 7:2 5:2  3':2 2':1 1':1 7:2 5:2  6:6 r:2 "
         "4:1 6:1 1':2 4':2 3':2  2':2 7:2 5:2 2':2  1':2 7:1 1':1 3':4  1':4 r:4")
    bridge = "3:8 4:8 5:8 5:8 1':8 2':8 1':4 6:4 7:8"
    t.add(Section("1 1 1 1", bass="drive", drums="light", pad=False, lead=False))
    t.add(Section("1 6 7 1 1 6 4 5", a, fill=True))
    t.add(Section("1 6 7 1 1 6 4 5", a, fill=True, crash=False))
    t.add(Section("4 5 3 6 4 5 1 1", b, arp=True))
    t.add(Section("4 5 3 6 4 5 1 1", b, arp=True, fill=True, crash=False))
    t.add(Section("1 6 7 1 1 6 4 5", a, lead_shift=12, arp=True, fill=True))
    t.add(Section("6 7 1 1 6 7 4 5", bridge, bass="walk", drums="light"))
    t.add(Section("6 4 5 5", bass="drive", drums="main", fill=True, lead=False))
    return t


def boss_tune():
    """zu_bossbattle1: the boss, D minor at 170 beats a minute, 44 bars (about 62 s),
    looping from its dominant back to the opening riff."""
    t = Tune("zu_bossbattle1", 170, 62, MINOR,
             {0: (81, 100, 64), 1: (39, 115, 64), 2: (50, 72, 80), 3: (84, 55, 44), 9: (0, 115, 64)},
             {"boss": BOSS, "half": BOSS_HALF})
    a = ("1':1 1':1 7:1 1':1 5:2 3:2  4:1 5:1 3:1 4:1 2:2 1:2  6:2 5:1 6:1 1':2 6:2  5:4 #7:2 5:2 "
         "1':1 1':1 2':1 3':1 2':2 1':2  7:1 1':1 5:2 3:2 1:2  4:2 6:2 1':2 2':2  #7:4 5:2 #7:2")
    b = ("3':3 2':1 1':2 6:2  2':3 1':1 7:2 5:2  1':4 5:4  3':2 2':2 1':2 5:2 "
         "6:2 1':2 3':2 4':2  5':4 4':2 3':2  2':4 #7:4  5:6 r:2")
    t.add(Section("1 1 6 5M", bass="gallop", drums="half", pad=False, lead=False))
    t.add(Section("1 1 6 5M 1 1 4 5M", a, bass="gallop", drums="boss", fill=True))
    t.add(Section("1 1 6 5M 1 1 4 5M", a, bass="gallop", drums="boss", arp=True, fill=True, crash=False))
    t.add(Section("6 7 1 1 6 7 5M 5M", b, bass="gallop", drums="boss", arp=True))
    t.add(Section("6 7 1 1 6 7 5M 5M", b, bass="gallop", drums="boss", fill=True, lead_shift=12,
                  crash=False))
    t.add(Section("1 1 6 5M 4 4 5M 5M", bass="gallop", drums="half", arp=True, lead=False, fill=True))
    return t


def ending_tune():
    """zu_megami(or): the ending, C major at 84 beats a minute, 50 bars (about 143 s): long
    enough for the credits to reach their last line before it ends."""
    t = Tune("zu_megami(or)", 84, 60, MAJOR,
             {0: (73, 100, 64), 1: (33, 100, 64), 2: (48, 80, 64), 3: (46, 70, 84), 9: (0, 80, 64)},
             {"soft": SOFT, "hush": HUSH})
    a = ("3:4 5:2 1':2  7:4 5:2 2':2  1':3 7:1 6:2 3:2  4:6 r:2 "
         "5:2 3:2 5:2 1':2  2':4 7:2 5:2  6:2 1':2 4':2 3':2  2':6 r:2")
    b = ("6:2 1':2 3':4  2':2 7:2 5:4  1':2 6:2 4:2 6:2  5:6 r:2 "
         "3':2 2':2 1':2 3':2  5':4 3':4  4':2 3':2 2':2 1':2  2':6 r:2")
    last = "3:4 5:2 1':2  7:4 5:2 2':2  1':3 7:1 6:2 3:2  4:6 r:2  5:2 3:2 5:2 1':2  2':4 7:2 5:2  4':4 2':4  1':8"
    t.add(Section("1 4 1 5", bass="pulse", drums="hush", arp=True, lead=False, crash=False))
    t.add(Section("1 5 6 4 1 5 4 5", a, bass="pulse", drums="hush", arp=True))
    t.add(Section("1 5 6 4 1 5 4 5", a, bass="walk", drums="soft", arp=True, crash=False))
    t.add(Section("6 3 4 1 6 3 4 5", b, bass="walk", drums="soft", arp=True))
    t.add(Section("6 3 4 1 6 3 4 5", b, bass="walk", drums="soft", arp=True, lead_shift=12, crash=False))
    t.add(Section("1 5 6 4 1 5 4 1", last, bass="pulse", drums="soft", arp=True, lead_shift=12))
    t.add(Section("4 4 1 1", bass="pulse", drums="hush", arp=True, lead=False, crash=False))
    t.add(Section("1 1", bass="pulse", drums="hush", lead=False, crash=False))
    return t


TUNES = {"zu_disky.mid": stage_tune, "zu_bossbattle1.mid": boss_tune, "zu_megami(or).mid": ending_tune}
