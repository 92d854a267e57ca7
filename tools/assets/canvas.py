"""An RGBA pixel canvas with a few drawing operations, and the PNG writer."""

import struct
import zlib


class Canvas:
    def __init__(self, width, height, fill=(0, 0, 0, 0)):
        self.width = width
        self.height = height
        self.pixels = [list(fill) for _ in range(width * height)]

    def get(self, x, y):
        return self.pixels[y * self.width + x]

    def set(self, x, y, rgba):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y * self.width + x] = list(rgba)

    def blend(self, x, y, rgb, alpha):
        """Paints rgb over the pixel with coverage alpha (0..1)."""
        if not (0 <= x < self.width and 0 <= y < self.height) or alpha <= 0:
            return
        p = self.pixels[y * self.width + x]
        a = min(alpha, 1.0)
        for k in range(3):
            p[k] = int(round(p[k] * (1 - a) + rgb[k] * a))
        p[3] = int(round(p[3] + (255 - p[3]) * a))

    def rect(self, x0, y0, x1, y1, rgb, alpha=1.0):
        for y in range(max(0, y0), min(self.height, y1)):
            for x in range(max(0, x0), min(self.width, x1)):
                self.blend(x, y, rgb, alpha)

    def polygon(self, points, rgb, alpha=1.0):
        """Fills a polygon by scanlines (even-odd), sampling at pixel centres."""
        ys = [p[1] for p in points]
        for y in range(max(0, int(min(ys))), min(self.height, int(max(ys)) + 1)):
            cy = y + 0.5
            xs = []
            for i in range(len(points)):
                (ax, ay), (bx, by) = points[i], points[(i + 1) % len(points)]
                if (ay <= cy < by) or (by <= cy < ay):
                    xs.append(ax + (cy - ay) * (bx - ax) / (by - ay))
            xs.sort()
            for k in range(0, len(xs) - 1, 2):
                for x in range(max(0, int(xs[k] + 0.5)), min(self.width, int(xs[k + 1] + 0.5))):
                    self.blend(x, y, rgb, alpha)

    def png(self):
        raw = bytearray()
        for y in range(self.height):
            raw.append(0)
            for p in self.pixels[y * self.width:(y + 1) * self.width]:
                raw.extend(max(0, min(255, int(v))) for v in p)
        return png_bytes(self.width, self.height, bytes(raw))


def png_bytes(width, height, raw_rows):
    """An 8-bit RGBA PNG from filtered rows (each row starts with its filter byte)."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(raw_rows, 9)) + chunk(b"IEND", b""))
