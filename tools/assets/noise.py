"""A small deterministic random generator shared by the pictures and sounds."""


class Noise:
    """A small deterministic generator (xorshift32), independent of Python's own."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF or 1

    def next(self):
        s = self.state
        s ^= (s << 13) & 0xFFFFFFFF
        s ^= s >> 17
        s ^= (s << 5) & 0xFFFFFFFF
        self.state = s
        return s / 4294967296.0
