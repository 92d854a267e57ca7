"""The background video: frames computed by ffmpeg's expression filter from the same
pattern as the background texture, encoded as WMV 8 with WMA 2 sound in ASF.

Every term of the pattern repeats a whole number of times across the frame, down the
frame and over the video's length, so the copies on the background tile and the video
loops without a jump. The sound is a quiet drone built the same way.
"""

import subprocess

WIDTH, HEIGHT, FPS, SECONDS = 320, 240, 25, 24


def pattern_expressions():
    """geq expressions for r, g and b; P is the phase 0..1 over the video's length."""
    p = "(T/%d)" % SECONDS
    a = "sin(2*PI*(X/W+%s))*cos(2*PI*(2*Y/H-%s))" % (p, p)
    b = "0.5*sin(2*PI*(3*X/W-2*Y/H+2*%s))" % p
    cloud = "max(0,(%s+%s)*0.5+0.25)" % (a, b)
    gx = "abs(mod(X/W*8+0.5,1)-0.5)"
    gy = "abs(mod(Y/H*6-%s*6+6.5,1)-0.5)" % p
    grid = "max(0,1-min(%s,%s)*24)*0.5" % (gx, gy)
    return {
        "r": "min(255,10+60*%s+30*%s)" % (cloud, grid),
        "g": "min(255,14+30*%s+70*%s)" % (cloud, grid),
        "b": "min(255,40+80*%s+110*%s)" % (cloud, grid),
    }


def drone_expression():
    return ("0.03*sin(2*PI*55*t)*(0.6+0.4*sin(2*PI*t/12))"
            "+0.02*sin(2*PI*82.5*t)*(0.5+0.5*sin(2*PI*t/8))"
            "+0.01*sin(2*PI*110*t)*(0.5+0.5*sin(2*PI*t/6))")


def make(path):
    e = pattern_expressions()
    video = "nullsrc=s=%dx%d:r=%d:d=%d,format=gbrp,geq=r='%s':g='%s':b='%s',format=yuv420p" % (
        WIDTH, HEIGHT, FPS, SECONDS, e["r"], e["g"], e["b"])
    audio = "aevalsrc='%s|%s':s=22050:d=%d" % (drone_expression(), drone_expression(), SECONDS)
    subprocess.run(["ffmpeg", "-loglevel", "error", "-y", "-bitexact",
                    "-f", "lavfi", "-i", video, "-f", "lavfi", "-i", audio,
                    "-c:v", "wmv2", "-b:v", "700k", "-g", str(FPS * 2),
                    "-c:a", "wmav2", "-b:a", "48k", "-t", str(SECONDS),
                    "-fflags", "+bitexact", "-map_metadata", "-1", "-f", "asf", path], check=True)
