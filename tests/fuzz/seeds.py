#!/usr/bin/env python3
"""Seeds for the fuzz targets: the project's own data files and small generated samples,
one folder per target under the given folder. Pictures, icons, sounds and videos are made
with the ffmpeg command (part of the set-up); without it those targets get the data files
only. Usage: seeds.py <seed folder> <source folder>"""

import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile


def put(folder, name, data):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as out:
        out.write(data)


def copy_matching(folder, source, endings, prefix=b""):
    for root, _, files in os.walk(source):
        for name in sorted(files):
            if name.lower().endswith(endings):
                with open(os.path.join(root, name), "rb") as f:
                    put(folder, name, prefix + f.read())


def ffmpeg(work, name, inputs, output):
    """The file ffmpeg makes from lavfi sources; None when it cannot."""
    if shutil.which("ffmpeg") is None:
        return None
    path = os.path.join(work, name)
    args = ["ffmpeg", "-nostdin", "-loglevel", "error", "-y"]
    for source in inputs:
        args += ["-f", "lavfi", "-i", source]
    if subprocess.run(args + output + [path]).returncode != 0:
        return None
    with open(path, "rb") as f:
        return f.read()


# --- .x models -----------------------------------------------------------------------

TEXT_X = b"""xof 0303txt 0032
Material red {
 1.0;0.0;0.0;1.0;;
 8.0;
 1.0;1.0;1.0;;
 0.0;0.0;0.0;;
 TextureFilename { "ship.png"; }
}
Frame root {
 FrameTransformMatrix { 1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0;; }
 Mesh tri {
  4;
  -1.0;0.0;0.0;,
  1.0;0.0;0.0;,
  0.0;1.0;0.0;,
  0.0;0.0;1.0;;
  2;
  3;0,1,2;,
  4;0,1,2,3;;
  MeshNormals { 1; 0.0;0.0;-1.0;; 2; 3;0,0,0;, 4;0,0,0,0;; }
  MeshTextureCoords { 4; 0.0;0.0;, 1.0;0.0;, 0.5;1.0;, 0.0;1.0;; }
  MeshMaterialList { 2; 2; 0, 1;; {red} Material { 0.0;1.0;0.0;0.5;; 0.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; } }
 }
}
"""

BINARY_TOKENS = {"{": 0x0A, "}": 0x0B}


def binary_x(text):
    """The text .x file in the binary encoding (names, strings, integer and float lists)."""
    out = bytearray(b"xof 0303bin 0032")
    pending = []
    pending_float = False

    def flush():
        nonlocal pending
        if pending:
            out.extend(struct.pack("<HI", 0x07 if pending_float else 0x06, len(pending)))
            for value in pending:
                out.extend(struct.pack("<f", float(value)) if pending_float else struct.pack("<i", int(value)))
            pending = []

    at = text.index("\n") + 1
    while at < len(text):
        c = text[at]
        if c.isspace() or c in ",;":
            at += 1
        elif c in "{}":
            flush()
            out.extend(struct.pack("<H", BINARY_TOKENS[c]))
            at += 1
        elif c == '"':
            flush()
            end = text.index('"', at + 1)
            value = text[at + 1:end].encode()
            out.extend(struct.pack("<HI", 0x02, len(value)) + value + struct.pack("<H", 0x14))
            at = end + 1
        elif c.isdigit() or (c in "-." and text[at + 1].isdigit()):
            end = at + 1
            while end < len(text) and (text[end].isalnum() or text[end] in ".-+"):
                end += 1
            number = text[at:end]
            is_float = any(ch in number for ch in ".eE")
            if pending and pending_float != is_float:
                flush()
            pending_float = is_float
            pending.append(number)
            at = end
        else:
            flush()
            end = at
            while end < len(text) and (text[end].isalnum() or text[end] == "_"):
                end += 1
            if end == at:
                end = at + 1
            else:
                name = text[at:end].encode()
                out.extend(struct.pack("<HI", 0x01, len(name)) + name)
            at = end
    flush()
    return bytes(out)


def xfile_seeds(folder, source):
    copy_matching(folder, os.path.join(source, "data", "Media", "Model"), (".x",))
    put(folder, "generated_text.x", TEXT_X)
    put(folder, "generated_binary.x", binary_x(TEXT_X.decode()))
    with open(os.path.join(source, "data", "Media", "Model", "beam.x"), "rb") as f:
        put(folder, "beam_binary.x", binary_x(f.read().decode()))
    # A model made on Windows: texture names with backslashes and in other letter case.
    copy_matching(folder, os.path.join(source, "tests", "fixtures", "drawing"), ("windows_texture_names.x",))


# --- the hand-back encoding of a model --------------------------------------------------

def wire(vertices, indices, subsets, materials):
    out = bytearray(struct.pack("<Q", len(vertices)))
    for v in vertices:
        out.extend(struct.pack("<8f", *v))
    out.extend(struct.pack("<Q", len(indices)) + struct.pack("<%dI" % len(indices), *indices))
    out.extend(struct.pack("<Q", len(subsets)))
    for first, count in subsets:
        out.extend(struct.pack("<II", first, count))
    out.extend(struct.pack("<Q", len(materials)))
    for colour, power, texture in materials:
        out.extend(struct.pack("<16f", *colour) + struct.pack("<f", power))
        out.extend(struct.pack("<Q", len(texture)) + texture)
    return bytes(out)


def mesh_wire_seeds(folder):
    triangle = [(-1, 0, -1, 0, 1, 0, 0, 1), (0, 0, 1, 0, 1, 0, 0.5, 0), (1, 0, -1, 0, 1, 0, 1, 1)]
    white = (1.0,) * 4 + (0.0,) * 12
    put(folder, "empty", wire([], [], [], []))
    put(folder, "triangle", wire(triangle, [0, 1, 2], [(0, 3)], [(white, 4.0, b"")]))
    put(folder, "two_subsets", wire(triangle, [0, 1, 2, 2, 1, 0], [(0, 3), (3, 3)],
                                    [(white, 0.0, b"ship.png"), (white, 8.0, b"")]))


# --- pictures and icons ----------------------------------------------------------------

PICTURES = [
    ("rgb.png", ["-pix_fmt", "rgb24"]), ("rgba.png", ["-pix_fmt", "rgba"]), ("grey.png", ["-pix_fmt", "gray"]),
    ("greya.png", ["-pix_fmt", "ya8"]), ("palette.png", ["-pix_fmt", "pal8"]), ("deep.png", ["-pix_fmt", "rgb48be"]),
    ("rgb.bmp", ["-pix_fmt", "bgr24"]), ("rgba.bmp", ["-pix_fmt", "bgra"]), ("palette.bmp", ["-pix_fmt", "pal8"]),
    ("mono.bmp", ["-pix_fmt", "monob"]), ("rgb565.bmp", ["-pix_fmt", "rgb565le"]),
    ("colour.jpg", ["-pix_fmt", "yuvj444p"]), ("grey.jpg", ["-pix_fmt", "gray"]),
    ("rgb.tga", ["-pix_fmt", "bgr24"]), ("rgba.tga", ["-pix_fmt", "bgra"]), ("rle.tga", ["-pix_fmt", "bgra", "-rle", "1"]),
    ("grey.tga", ["-pix_fmt", "gray"]), ("picture.gif", []), ("picture.ppm", []), ("picture.pgm", ["-pix_fmt", "gray"]),
]


def flat_grey_jpeg(width, height):
    """A baseline grey JPG whose every 8 x 8 block is flat grey (6 bits a block), so a
    picture larger than the device holds takes a few kB."""
    def segment(marker, body):
        return b"\xff" + bytes([marker]) + struct.pack(">H", len(body) + 2) + body
    ac_values = bytes.fromhex(
        "01020300041105122131410613516107227114328191a1082342b1c11552d1f02433627282090a161718191a25262728292a"
        "3435363738393a434445464748494a535455565758595a636465666768696a737475767778797a838485868788898a9293949596"
        "9798999aa2a3a4a5a6a7a8a9aab2b3b4b5b6b7b8b9bac2c3c4c5c6c7c8c9cad2d3d4d5d6d7d8d9dae1e2e3e4e5e6e7e8e9eaf1f2"
        "f3f4f5f6f7f8f9fa")
    out = b"\xff\xd8" + segment(0xDB, b"\x00" + b"\x01" * 64)
    out += segment(0xC0, b"\x08" + struct.pack(">HH", height, width) + b"\x01\x01\x11\x00")
    out += segment(0xC4, b"\x00" + bytes([0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0]) + bytes(range(12)))
    out += segment(0xC4, b"\x10" + bytes([0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7D]) + ac_values)
    out += segment(0xDA, b"\x01\x01\x00\x00\x3f\x00")
    blocks = ((width + 7) // 8) * ((height + 7) // 8)
    bits = "001010" * (blocks % 4)
    bits += "1" * (-len(bits) % 8)
    tail = int(bits, 2).to_bytes(len(bits) // 8, "big") if bits else b""
    return out + b"\x28\xa2\x8a" * (blocks // 4) + tail + b"\xff\xd9"


def picture_seeds(folder, icon_folder, source, work):
    copy_matching(folder, os.path.join(source, "data", "Media"), (".png",))
    # Wider and taller than the device holds: refused from the header.
    put(folder, "wider_than_device.jpg", flat_grey_jpeg(16384, 16))
    put(folder, "taller_than_device.jpg", flat_grey_jpeg(8, 8193))
    for name, options in PICTURES:
        data = ffmpeg(work, name, ["testsrc=size=13x7:rate=1:duration=1"], ["-frames:v", "1"] + options)
        if data:
            put(folder, name, data)
    for name, options in [("png.ico", ["-c:v", "png", "-pix_fmt", "rgba"]), ("bmp.ico", ["-c:v", "bmp", "-pix_fmt", "bgra"])]:
        data = ffmpeg(work, name, ["testsrc=size=16x16:rate=1:duration=1"], ["-frames:v", "1"] + options)
        if data:
            put(icon_folder, name, data)
    for bits in (1, 4, 8, 24, 32):
        put(icon_folder, "dib%d.ico" % bits, dib_icon(bits))


def dib_icon(bits, side=8):
    """An .ico file holding one bitmap image of the given depth with its mask."""
    colours = 1 << bits if bits <= 8 else 0
    row = ((side * bits + 31) // 32) * 4
    mask_row = ((side + 31) // 32) * 4
    header = struct.pack("<IiiHHIIiiII", 40, side, side * 2, 1, bits, 0, 0, 0, 0, colours, 0)
    palette = b"".join(struct.pack("<BBBB", i * 7 & 255, i * 13 & 255, i * 29 & 255, 0) for i in range(colours))
    pixels = bytes((x * 37 + y * 11) & 255 for y in range(side) for x in range(row))
    mask = bytes(0x0F if y % 2 else 0xF0 for y in range(side) for _ in range(mask_row))
    image = header + palette + pixels + mask
    entry = struct.pack("<BBBBHHII", side, side, colours & 255, 0, 1, bits, len(image), 6 + 16)
    return struct.pack("<HHH", 0, 1, 1) + entry + image


# --- sounds and music ------------------------------------------------------------------

def riff_wave(tag, channels, rate, bits, samples, extensible=False):
    block = channels * bits // 8
    if extensible:
        fmt = struct.pack("<HHIIHHHHI", 0xFFFE, channels, rate, rate * block, block, bits, 22, bits, 3)
        fmt += struct.pack("<H", tag) + b"\x00\x00\x00\x00\x10\x00\x80\x00\x00\xaa\x00\x38\x9b\x71"
    else:
        fmt = struct.pack("<HHIIHH", tag, channels, rate, rate * block, block, bits)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(samples)) + samples
    if len(samples) % 2:
        body += b"\x00"
    return b"RIFF" + struct.pack("<I", len(body)) + body


# WAV files in the codecs and channel counts the reader leaves to the FFmpeg decoder.
OTHER_WAVES = [
    ("ima_adpcm.wav", 1, ["-c:a", "adpcm_ima_wav"]), ("ms_adpcm.wav", 2, ["-c:a", "adpcm_ms"]),
    ("alaw.wav", 1, ["-c:a", "pcm_alaw"]), ("mulaw.wav", 2, ["-c:a", "pcm_mulaw"]),
    ("f64.wav", 2, ["-c:a", "pcm_f64le"]), ("rf64.wav", 2, ["-c:a", "pcm_s16le", "-rf64", "always"]),
    ("quad.wav", 4, ["-c:a", "pcm_s16le"]), ("surround.wav", 6, ["-c:a", "pcm_s16le"]),
]


def wave_seeds(folder, source, work):
    copy_matching(folder, os.path.join(source, "data", "Media", "Sound"), (".wav",))
    for name, channels, options in OTHER_WAVES:
        data = ffmpeg(work, name, ["sine=frequency=440:sample_rate=11025:duration=0.05"], ["-ac", str(channels)] + options)
        if data:
            put(folder, name, data)
    tone = [math.sin(i / 5.0) for i in range(64)]
    put(folder, "u8_mono.wav", riff_wave(1, 1, 11025, 8, bytes(int(128 + 100 * s) for s in tone)))
    put(folder, "s16_stereo.wav", riff_wave(1, 2, 22050, 16, b"".join(struct.pack("<hh", int(9000 * s), -int(9000 * s)) for s in tone)))
    put(folder, "s24_mono.wav", riff_wave(1, 1, 44100, 24, b"".join(struct.pack("<i", int(4e6 * s))[:3] for s in tone)))
    put(folder, "s32_stereo.wav", riff_wave(1, 2, 48000, 32, b"".join(struct.pack("<ii", int(1e9 * s), 0) for s in tone)))
    put(folder, "f32_mono.wav", riff_wave(3, 1, 8000, 32, b"".join(struct.pack("<f", 0.5 * s) for s in tone)))
    put(folder, "f32_extensible.wav", riff_wave(3, 2, 32000, 32, b"".join(struct.pack("<ff", s, s) for s in tone), True))
    put(folder, "odd_chunk.wav", riff_wave(1, 1, 8000, 8, bytes(range(7))))


def smf(format_, division, tracks):
    out = b"MThd" + struct.pack(">IHHH", 6, format_, len(tracks), division)
    for track in tracks:
        out += b"MTrk" + struct.pack(">I", len(track)) + track
    return out


def midi_seeds(folder, source):
    copy_matching(folder, os.path.join(source, "data", "Media", "Music"), (".mid",))
    notes = (b"\x00\xff\x51\x03\x07\xa1\x20" b"\x00\xc0\x05" b"\x00\x90\x3c\x64" b"\x60\x40\x40"  # running status
             b"\x00\xb0\x07\x70" b"\x81\x00\x80\x3c\x00" b"\x00\xf0\x03\x7e\x7f\xf7" b"\x00\xe0\x00\x40"
             b"\x00\xff\x2f\x00")
    put(folder, "format0.mid", smf(0, 96, [notes]))
    put(folder, "format1.mid", smf(1, 480, [b"\x00\xff\x51\x03\x0f\x42\x40\x00\xff\x2f\x00", notes]))
    put(folder, "smpte.mid", smf(0, 0xE728, [notes]))


SOUND_FILES = [
    ("tone.ogg", ["-c:a", "libvorbis"]), ("tone.mp3", ["-c:a", "libmp3lame"]), ("tone.flac", ["-c:a", "flac"]),
    ("tone.m4a", ["-c:a", "aac"]), ("tone.wma", ["-c:a", "wmav2", "-f", "asf"]), ("tone.opus", ["-c:a", "libopus"]),
    ("tone_u8.wav", ["-c:a", "pcm_u8"]), ("tone_adpcm.wav", ["-c:a", "adpcm_ms"]), ("tone.aiff", []),
]


def sound_file_seeds(folder, source, work):
    for name in ("kasuri.wav", "shot.wav"):
        with open(os.path.join(source, "data", "Media", "Sound", name), "rb") as f:
            put(folder, name, f.read())
    for name, options in SOUND_FILES:
        data = ffmpeg(work, name, ["sine=frequency=440:sample_rate=22050:duration=0.2"], ["-ac", "1"] + options)
        if data:
            put(folder, name, data)


# --- videos ------------------------------------------------------------------------------

# The first byte of a video seed: the file name's ending (0 .wmv, 1 .avi, 2 .mpg, 3 other) + 4 with sound.
VIDEOS = [
    ("asf_sound.wmv", 4, ["-c:v", "wmv2", "-c:a", "wmav2", "-f", "asf"], True),
    ("wmv1.wmv", 0, ["-c:v", "wmv1", "-f", "asf"], False),
    ("avi_sound.avi", 5, ["-c:v", "mpeg4", "-c:a", "pcm_s16le", "-f", "avi"], True),
    ("mjpeg.avi", 1, ["-c:v", "mjpeg", "-f", "avi"], False),
    ("ffv1.avi", 1, ["-c:v", "ffv1", "-f", "avi"], False),
    ("raw_bgr24.avi", 1, ["-c:v", "rawvideo", "-pix_fmt", "bgr24", "-f", "avi"], False),
    ("raw_yuv420p.avi", 1, ["-c:v", "rawvideo", "-pix_fmt", "yuv420p", "-f", "avi"], False),
    ("h264.avi", 1, ["-c:v", "libx264", "-pix_fmt", "yuv420p", "-f", "avi"], False),
    ("mpg_sound.mpg", 6, ["-c:v", "mpeg1video", "-c:a", "mp2", "-f", "mpeg"], True),
    ("mpeg2.mpg", 2, ["-c:v", "mpeg2video", "-f", "mpeg"], False),
    ("other.mkv", 7, ["-c:v", "mpeg4", "-c:a", "libvorbis", "-f", "matroska"], True),
    ("sound_only.wav", 7, ["-f", "wav"], True),
]


def video_seeds(folder, source, work):
    with open(os.path.join(source, "data", "Media", "video2.wmv"), "rb") as f:
        put(folder, "video2.wmv", b"\x04" + f.read(256 * 1024 - 1))
    for name, first, options, sound in VIDEOS:
        inputs = ["testsrc=size=32x24:rate=25:duration=0.4"] if name != "sound_only.wav" else []
        if sound:
            inputs.append("sine=frequency=440:sample_rate=22050:duration=0.4")
        data = ffmpeg(work, name, inputs, options)
        if data:
            put(folder, name, bytes([first]) + data)


# --- packs, texts, the stage script, option.ini -------------------------------------------

def plain_pack(files):
    """A pack before the checksum and the keystream: the pack target adds both."""
    records_length = sum(len(name) + 1 + 8 for name, _ in files)
    at = 8 + records_length
    records = b""
    blocks = b""
    for name, data in files:
        records += name + b"\x00" + struct.pack("<II", len(data), at + len(blocks))
        blocks += data + b"\x00"
    image = struct.pack("<II", 0, len(files)) + records + blocks
    return image + b"\x00" * (-len(image) % 4)


def pack_seeds(folder, source):
    media = os.path.join(source, "data", "Media")
    with open(os.path.join(media, "script.txt"), "rb") as f:
        script = f.read()
    with open(os.path.join(media, "Texture", "ship.png"), "rb") as f:
        ship = f.read()
    # An even first byte: the key up to a 0 byte, then the plain pack.
    put(folder, "empty_key", b"\x00\x00" + plain_pack([(b"Media/script.txt", script)]))
    put(folder, "keyed", b"\x02secret\x00" + plain_pack([(b"Media/script.txt", script), (b"Media/Texture/ship.png", ship)]))
    put(folder, "no_entries", b"\x00abc\x00" + plain_pack([]))
    put(folder, "raw", b"\x01" + plain_pack([(b"a", b"bytes")]))


def text_seeds(folder, source):
    media = os.path.join(source, "data", "Media")
    samples = [b"HighScore=000000012345\n", b"a=1\r\nb=2\r\n\x82\xa0=\x82\xa2\n", b"no key\n=v\nk=\n"]
    for name in ("script.txt", "script_easy.txt"):
        with open(os.path.join(media, name), "rb") as f:
            samples.append(f.read())
    # The first byte picks the path: 0 a file, 1 parsed lines, 2 the text functions.
    for i, sample in enumerate(samples):
        for path in range(3):
            put(folder, "text%d_%d" % (i, path), bytes([path]) + sample)
    put(folder, "numbers", b"\x02" + b" -12 3.5e2 \x82\x50 0x1F 1e39 nan ")


def stage_seeds(folder, source):
    copy_matching(folder, os.path.join(source, "data", "Media"), ("script.txt", "script_easy.txt"))
    put(folder, "every_command.txt", b"play 1\nteki obj1 100\nsleep 10\nteki big1 -20.5\n/*\nteki boss 0\n*/\n"
                                     b"teki obj3 300\nsleep 30\nfadeout 60\nsleep 5\ngameover\n")
    put(folder, "boss.txt", b"teki boss 200\nsleep 100\nteki obj2 1e30\nplay 7\n")


def option_seeds(folder, source):
    option = os.path.join(source, "data", "Media", "option.ini")
    if os.path.exists(option):
        with open(option, "rb") as f:
            put(folder, "option.ini", f.read())
    put(folder, "written.ini", b"HighScore=000001234567\r\n")
    put(folder, "others.ini", b"Volume=3\nHighScore=12ab\nHighScore=999999999999999\n")
    put(folder, "empty_value.ini", b"HighScore=\n")


def main():
    out, source = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as work:
        xfile_seeds(os.path.join(out, "xfile"), source)
        mesh_wire_seeds(os.path.join(out, "mesh_wire"))
        picture_seeds(os.path.join(out, "image"), os.path.join(out, "icon"), source, work)
        wave_seeds(os.path.join(out, "wave"), source, work)
        midi_seeds(os.path.join(out, "midi"), source)
        sound_file_seeds(os.path.join(out, "sound_file"), source, work)
        video_seeds(os.path.join(out, "video"), source, work)
        pack_seeds(os.path.join(out, "pack"), source)
        text_seeds(os.path.join(out, "text"), source)
        stage_seeds(os.path.join(out, "stage_script"), source)
        option_seeds(os.path.join(out, "option_file"), source)


if __name__ == "__main__":
    main()
