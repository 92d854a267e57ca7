"""Small solid-modelling kit for the game's meshes, and the DirectX .x text writer.

Models are built from convex pieces (prisms, gems, spindles, ellipsoids) and flat
pieces. Coordinates are the game's left-handed ones: +x right, +z toward the top of
the screen, +y toward the camera. Every triangle is wound so that it is clockwise
when seen from outside, which is the side the renderer keeps.
"""

import math


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def scale(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def normalize(a):
    length = math.sqrt(dot(a, a))
    return (0.0, 1.0, 0.0) if length == 0 else scale(a, 1.0 / length)


def centroid(points):
    n = float(len(points))
    return (sum(p[0] for p in points) / n, sum(p[1] for p in points) / n,
            sum(p[2] for p in points) / n)


def rotate_y(angle):
    """A point transform turning by `angle` radians about y, the way the game turns
    meshes (+x goes toward -z for a positive angle)."""
    c, s = math.cos(angle), math.sin(angle)
    return lambda p: (p[0] * c + p[2] * s, p[1], -p[0] * s + p[2] * c)


def rotate_x(angle):
    c, s = math.cos(angle), math.sin(angle)
    return lambda p: (p[0], p[1] * c - p[2] * s, p[1] * s + p[2] * c)


def translate(offset):
    return lambda p: add(p, offset)


def chain(*transforms):
    def apply(p):
        for t in transforms:
            p = t(p)
        return p
    return apply


def regular_polygon(n, radius, phase=0.0, rx=None, rz=None):
    """n points on an ellipse in the x/z plane, counted anticlockwise from +x."""
    rx = radius if rx is None else rx
    rz = radius if rz is None else rz
    return [(rx * math.cos(phase + 2 * math.pi * i / n), rz * math.sin(phase + 2 * math.pi * i / n))
            for i in range(n)]


class Material:
    def __init__(self, diffuse, emissive=(0.0, 0.0, 0.0), power=8.0,
                 specular=(0.2, 0.2, 0.2), texture=None):
        self.diffuse = diffuse if len(diffuse) == 4 else tuple(diffuse) + (1.0,)
        self.emissive = emissive
        self.power = power
        self.specular = specular
        self.texture = texture


class Model:
    """Triangles with one material each; corners carry position, normal and uv."""

    def __init__(self, name):
        self.name = name
        self.materials = []
        self.triangles = []  # (corners, material) with corners = 3 x (pos, normal, uv or None)

    def material(self, *args, **kwargs):
        self.materials.append(Material(*args, **kwargs))
        return len(self.materials) - 1

    def triangle(self, a, b, c, mat, outward, normals=None, uvs=None):
        """Adds a triangle whose front faces `outward` (swapping two corners if needed)."""
        face = cross(sub(b, a), sub(c, a))
        if dot(face, face) < 1e-14:
            return
        corners = [a, b, c]
        norms = list(normals) if normals else [normalize(face)] * 3
        tex = list(uvs) if uvs else [None] * 3
        if dot(face, outward) < 0:
            corners[1], corners[2] = corners[2], corners[1]
            norms[1], norms[2] = norms[2], norms[1]
            tex[1], tex[2] = tex[2], tex[1]
            if not normals:
                norms = [scale(n, -1.0) for n in norms]
        self.triangles.append((list(zip(corners, norms, tex)), mat))

    # ---- convex pieces -------------------------------------------------------------

    def prism(self, outline, y0, y1, mat, side_mat=None, xf=None):
        """An outline in x/z (convex) extruded from y0 to y1."""
        xf = xf or (lambda p: p)
        top = [xf((x, y1, z)) for x, z in outline]
        bottom = [xf((x, y0, z)) for x, z in outline]
        faces = [top, bottom]
        n = len(outline)
        sides = [[top[i], top[(i + 1) % n], bottom[(i + 1) % n], bottom[i]] for i in range(n)]
        centre = centroid(top + bottom)
        side = mat if side_mat is None else side_mat
        for face in faces:
            self._fan(face, mat, sub(centroid(face), centre))
        for face in sides:
            self._fan(face, side, sub(centroid(face), centre))

    def gem(self, outline, y_mid, y_top, y_bottom, mat, apex=None, xf=None, alternate=None):
        """A bipyramid: an outline in x/z at height y_mid with one apex above and one below."""
        xf = xf or (lambda p: p)
        ax, az = apex if apex else (sum(p[0] for p in outline) / len(outline),
                                    sum(p[1] for p in outline) / len(outline))
        ring = [xf((x, y_mid, z)) for x, z in outline]
        top, bottom = xf((ax, y_top, az)), xf((ax, y_bottom, az))
        centre = centroid(ring + [top, bottom])
        n = len(ring)
        for i in range(n):
            m = mat if alternate is None or i % 2 == 0 else alternate
            for apex_point in (top, bottom):
                face = [apex_point, ring[i], ring[(i + 1) % n]]
                self._fan(face, m, sub(centroid(face), centre))

    def spindle(self, rings, mat, xf=None, segments=8, alternate=None):
        """A solid of revolution about y from (y, radius) pairs, bottom to top."""
        xf = xf or (lambda p: p)
        loops = []
        for y, r in rings:
            loops.append([xf((r * math.cos(2 * math.pi * i / segments), y,
                              r * math.sin(2 * math.pi * i / segments))) for i in range(segments)])
        centre = centroid([p for loop in loops for p in loop])
        for k in range(len(loops) - 1):
            lo, hi = loops[k], loops[k + 1]
            for i in range(segments):
                j = (i + 1) % segments
                m = mat if alternate is None or i % 2 == 0 else alternate
                face = [lo[i], lo[j], hi[j], hi[i]]
                self._fan(face, m, sub(centroid(face), centre))
        for loop, r in ((loops[0], rings[0][1]), (loops[-1], rings[-1][1])):
            if r > 0:
                self._fan(loop, mat, sub(centroid(loop), centre))

    def ellipsoid(self, centre, radii, mat, lon=12, lat=6, xf=None, smooth=True):
        xf = xf or (lambda p: p)
        cx, cy, cz = centre
        rx, ry, rz = radii

        def point(i, j):
            theta = math.pi * j / lat - math.pi / 2
            phi = 2 * math.pi * i / lon
            return (cx + rx * math.cos(theta) * math.cos(phi), cy + ry * math.sin(theta),
                    cz + rz * math.cos(theta) * math.sin(phi))

        middle = xf(centre)
        for j in range(lat):
            for i in range(lon):
                quad = [xf(point(i, j)), xf(point(i + 1, j)), xf(point(i + 1, j + 1)), xf(point(i, j + 1))]
                out = sub(centroid(quad), middle)
                for a, b, c in ((quad[0], quad[1], quad[2]), (quad[0], quad[2], quad[3])):
                    normals = None
                    if smooth:
                        normals = [normalize(sub(p, middle)) for p in (a, b, c)]
                    self.triangle(a, b, c, mat, out, normals)

    # ---- flat pieces ---------------------------------------------------------------

    def flat(self, outline, y, mat, up=True, uv=None):
        """A flat convex polygon in x/z at height y, seen from above (or from below)."""
        points = [(x, y, z) for x, z in outline]
        uvs = [uv(p) for p in points] if uv else None
        out = (0.0, 1.0 if up else -1.0, 0.0)
        for i in range(1, len(points) - 1):
            corners = (points[0], points[i], points[i + 1])
            self.triangle(*corners, mat, out,
                          uvs=(uvs[0], uvs[i], uvs[i + 1]) if uvs else None)

    def star(self, points, r_outer, r_inner, y, mat, centre_mat=None, phase=0.0):
        """A flat star seen from above: a centre polygon and one triangle per ray."""
        inner = regular_polygon(points, r_inner, phase + math.pi / points)
        self.flat(inner, y, mat if centre_mat is None else centre_mat)
        for i in range(points):
            a = phase + 2 * math.pi * i / points
            tip = (r_outer * math.cos(a), r_outer * math.sin(a))
            self.flat([inner[i - 1], tip, inner[i]], y, mat)

    def annulus(self, r_in, r_out, y, mat, segments=24, alternate=None):
        for i in range(segments):
            a0, a1 = 2 * math.pi * i / segments, 2 * math.pi * (i + 1) / segments
            quad = [(r_in * math.cos(a0), r_in * math.sin(a0)), (r_out * math.cos(a0), r_out * math.sin(a0)),
                    (r_out * math.cos(a1), r_out * math.sin(a1)), (r_in * math.cos(a1), r_in * math.sin(a1))]
            self.flat(quad, y, mat if alternate is None or i % 2 == 0 else alternate)

    def _fan(self, face, mat, out):
        for i in range(1, len(face) - 1):
            self.triangle(face[0], face[i], face[i + 1], mat, out)

    # ---- queries -------------------------------------------------------------------

    def bounds(self):
        points = [c[0] for corners, _ in self.triangles for c in corners]
        lo = tuple(min(p[k] for p in points) for k in range(3))
        hi = tuple(max(p[k] for p in points) for k in range(3))
        return lo, hi


def _f(value):
    text = "%.6f" % value
    return "0.000000" if text == "-0.000000" else text


def write_x(model, uv_extent):
    """The model as a DirectX .x text file: one Mesh with normals, texture coordinates
    and a material list. Corners without their own uv get a top-down projection."""
    index = {}
    vertices = []
    faces = []
    for corners, _ in model.triangles:
        face = []
        for pos, normal, uv in corners:
            if uv is None:
                uv = (0.5 + pos[0] / uv_extent, 0.5 - pos[2] / uv_extent)
            key = tuple(round(v, 5) for v in pos + normal + tuple(uv))
            if key not in index:
                index[key] = len(vertices)
                vertices.append((pos, normal, uv))
            face.append(index[key])
        faces.append(face)

    def listing(items, end=";;"):
        return ",\n".join(items) + end

    out = ["xof 0302txt 0032", "", "Mesh %s {" % model.name, " %d;" % len(vertices)]
    out.append(listing(["  %s;%s;%s;" % tuple(_f(v) for v in p) for p, _, _ in vertices], ";"))
    out.append(" %d;" % len(faces))
    out.append(listing(["  3;%d,%d,%d;" % tuple(f) for f in faces], ";"))
    out += ["", " MeshNormals {", "  %d;" % len(vertices)]
    out.append(listing(["   %s;%s;%s;" % tuple(_f(v) for v in n) for _, n, _ in vertices], ";"))
    out.append("  %d;" % len(faces))
    out.append(listing(["   3;%d,%d,%d;" % tuple(f) for f in faces], ";"))
    out += [" }", "", " MeshTextureCoords {", "  %d;" % len(vertices)]
    out.append(listing(["   %s;%s;" % (_f(uv[0]), _f(uv[1])) for _, _, uv in vertices], ";"))
    out += [" }", "", " MeshMaterialList {", "  %d;" % len(model.materials), "  %d;" % len(faces)]
    out.append(listing(["  %d" % mat for _, mat in model.triangles], ";"))
    for m in model.materials:
        out.append("  Material {")
        out.append("   %s;%s;%s;%s;;" % tuple(_f(v) for v in m.diffuse))
        out.append("   %s;" % _f(m.power))
        out.append("   %s;%s;%s;;" % tuple(_f(v) for v in m.specular))
        out.append("   %s;%s;%s;;" % tuple(_f(v) for v in m.emissive))
        if m.texture:
            out.append('   TextureFilename {\n    "%s";\n   }' % m.texture)
        out.append("  }")
    out += [" }", "}", ""]
    return "\n".join(out)
