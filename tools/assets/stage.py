"""The stage scripts: one stage written once, printed as script.txt and, gentler (fewer
enemies, longer pauses between them), as script_easy.txt.

Script lines are fields split at single spaces: "teki TYPE X", "sleep TICKS",
"play TUNE", "fadeout TICKS", "gameover"; comment blocks run from a "/*" line to a
"*/" line. A tick is 1/60 s.
"""

# Music indices of the game's tune table: 0 is the stage tune, 4 the boss tune.
STAGE_TUNE, BOSS_TUNE = 0, 4
# The credits after the boss reach their last line at 8000 ticks; the game over comes
# once that line has been up for a while (and the ending tune, about 143 s, is over).
CREDITS_TICKS = 8700
EASY_PAUSE = 1.25


class Stage:
    def __init__(self):
        self.items = []  # (kind, value, ..., hard_only)

    def comment(self, *lines):
        self.items.append(("comment", lines))

    def teki(self, kind, x, hard_only=False):
        self.items.append(("teki", kind, x, hard_only))

    def sleep(self, ticks, fixed=False):
        self.items.append(("sleep", ticks, fixed))

    def play(self, tune):
        self.items.append(("play", tune))

    def fadeout(self, ticks):
        self.items.append(("fadeout", ticks))

    def gameover(self):
        self.items.append(("gameover",))

    def row(self, kind, xs, gap, hard_only=()):
        """Enemies one after another, `gap` ticks apart; indices in hard_only are left
        out of the easy script."""
        for i, x in enumerate(xs):
            if i:
                self.sleep(gap)
            self.teki(kind, x, i in hard_only)

    def pair(self, kind, x, hard_only=False):
        self.teki(kind, -x, hard_only)
        self.teki(kind, x, hard_only)

    def text(self, easy):
        lines = []
        for item in self.items:
            kind = item[0]
            if kind == "comment":
                lines += ["/*"] + [" " + line for line in item[1]] + ["*/"]
            elif kind == "teki":
                if not (easy and item[3]):
                    lines.append("teki %s %s" % (item[1], number(item[2])))
            elif kind == "sleep":
                ticks = item[1] if item[2] or not easy else int(round(item[1] * EASY_PAUSE))
                lines.append("sleep %d" % ticks)
            elif kind in ("play", "fadeout"):
                lines.append("%s %d" % (kind, item[1]))
            else:
                lines.append("gameover")
        return "\n".join(merge_sleeps(lines)) + "\n"


def merge_sleeps(lines):
    """Adjacent sleeps (left where the easy script drops an enemy) become one."""
    out = []
    for line in lines:
        if line.startswith("sleep ") and out and out[-1].startswith("sleep "):
            out[-1] = "sleep %d" % (int(out[-1].split()[1]) + int(line.split()[1]))
        else:
            out.append(line)
    return out


def number(x):
    return ("%g" % x) if x != int(x) else "%d" % x


def build():
    s = Stage()
    s.comment("VALMORET - the stage.",
              "Each line is one command: teki TYPE X sends an enemy in at x (-50 left to",
              "50 right), sleep N waits N ticks (60 a second), play N starts tune N,",
              "fadeout N fades the music over N ticks, gameover ends the game.",
              "Small types: obj1 spreads, obj2 weaves, obj3 drifts and splits.",
              "Large types: big1, big2, big3 are their big forms; big4 drags a chain,",
              "big5 turns three arms of rings, big6 circles eight satellites; boss.")
    s.comment("Opening: the stage tune starts, spreaders sweep across in rows.")
    s.play(STAGE_TUNE)
    s.sleep(90)
    s.row("obj1", [-30, -15, 0, 15, 30], 40, hard_only=(1, 3))
    s.sleep(150)
    s.row("obj1", [30, 15, 0, -15, -30], 40, hard_only=(1, 3))
    s.sleep(150)
    s.pair("obj1", 35)
    s.sleep(60)
    s.pair("obj1", 20, hard_only=True)
    s.sleep(60)
    s.pair("obj1", 5)
    s.sleep(300)

    s.comment("Weavers snake down in two columns; the first big spreader follows.")
    s.row("obj2", [-25, -25, -25, -25], 30, hard_only=(3,))
    s.sleep(60)
    s.row("obj2", [25, 25, 25, 25], 30, hard_only=(3,))
    s.sleep(180)
    s.teki("big1", 0)
    s.sleep(300)
    s.pair("obj2", 30)
    s.sleep(45)
    s.pair("obj2", 10, hard_only=True)
    s.sleep(360)

    s.comment("Drifters scatter splitting shots; a big drifter and a big weaver.")
    s.row("obj3", [-35, -10, 20, 40, -25, 5, 30], 35, hard_only=(2, 5))
    s.sleep(150)
    s.teki("big3", -20)
    s.sleep(200)
    s.pair("obj1", 38)
    s.sleep(120)
    s.teki("big2", 25)
    s.sleep(450)

    s.comment("The satellite carrier (big6) crosses slowly; spreaders keep the sides busy.")
    s.teki("big6", 0)
    s.sleep(240)
    s.pair("obj1", 42)
    s.sleep(180)
    s.pair("obj1", 42, hard_only=True)
    s.sleep(180)
    s.row("obj3", [-40, 40], 60)
    s.sleep(600)

    s.comment("The ring carrier (big5) sweeps its arms; drifters come from above.")
    s.teki("big5", -10)
    s.sleep(300)
    s.row("obj3", [30, -35, 10, 40], 50, hard_only=(3,))
    s.sleep(300)
    s.row("obj2", [35, 35, 35], 30, hard_only=(2,))
    s.sleep(450)

    s.comment("A crossfire of big types, then weaver columns in the middle.")
    s.teki("big1", -28)
    s.teki("big2", 28, hard_only=True)
    s.sleep(360)
    s.row("obj2", [0, 0, 0, 0, 0], 25, hard_only=(1, 3))
    s.sleep(120)
    s.teki("big3", 30)
    s.sleep(420)

    s.comment("The chain carrier (big4) drags its chain toward the ship.")
    s.teki("big4", 20)
    s.sleep(420)
    s.row("obj1", [-40, -25, -10], 45, hard_only=(1,))
    s.sleep(360)
    s.teki("big3", -30)
    s.sleep(300)
    s.row("obj2", [-20, 20, -20, 20], 40, hard_only=(2, 3))
    s.sleep(480)

    s.comment("Boss: the stage tune fades, the boss tune starts and the boss comes in.",
              "The script waits here until the boss is beaten or its time runs out.")
    s.fadeout(180)
    s.sleep(240, fixed=True)
    s.play(BOSS_TUNE)
    s.sleep(60, fixed=True)
    s.teki("boss", 0)

    s.comment("Ending: the credits roll to their last line (8000 ticks), then game over",
              "returns to the title.")
    s.sleep(CREDITS_TICKS, fixed=True)
    s.gameover()
    return s


FILES = {"script.txt": False, "script_easy.txt": True}
