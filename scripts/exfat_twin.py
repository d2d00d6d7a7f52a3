#!/usr/bin/env python3
"""Gives a file or folder of an exFAT image a second name, as a cut between the two writes of a
rename leaves it: a copy of its directory entry set under the new name, in the same folder, on the
same clusters. Usage: exfat_twin.py IMAGE FOLDER/PATH NAME SECOND-NAME ("" for the root folder)."""
import struct
import sys


def checksum(data, skip=()):
    c = 0
    for i, b in enumerate(data):
        if i in skip:
            continue
        c = (((c << 15) | (c >> 1)) + b) & 0xFFFF
    return c


class Volume:
    def __init__(self, image):
        self.f = open(image, "r+b")
        boot = self.read(0, 512)
        self.fat_offset, _, self.heap, _, self.root = struct.unpack_from("<IIIII", boot, 80)
        self.sector = 1 << boot[108]
        self.cluster = self.sector << boot[109]

    def read(self, at, n):
        self.f.seek(at)
        return self.f.read(n)

    def write(self, at, data):
        self.f.seek(at)
        self.f.write(data)

    def at(self, cluster):
        return self.heap * self.sector + (cluster - 2) * self.cluster

    def chain(self, first, contiguous, length):
        if contiguous:
            n = max(1, -(-length // self.cluster))
            return [first + i for i in range(n)]
        clusters = [first]
        while True:
            nxt = struct.unpack("<I", self.read(self.fat_offset * self.sector + 4 * clusters[-1], 4))[0]
            if nxt >= 0xFFFFFFF7 or nxt < 2:
                return clusters
            clusters.append(nxt)

    def entries(self, clusters):
        """(offset in the image, 32 bytes) of each entry of a folder."""
        for c in clusters:
            base = self.at(c)
            data = self.read(base, self.cluster)
            for i in range(0, self.cluster, 32):
                yield base + i, data[i:i + 32]

    def sets(self, clusters):
        """(name, offsets, entries) of each file entry set."""
        listed = list(self.entries(clusters))
        i = 0
        while i < len(listed):
            off, e = listed[i]
            if e[0] == 0x85:
                count = e[1]
                group = listed[i:i + 1 + count]
                length = group[1][1][3]
                name = b"".join(x[1][2:32] for x in group[2:]).decode("utf-16-le")[:length]
                yield name, [x[0] for x in group], [x[1] for x in group]
                i += 1 + count
            else:
                i += 1

    def folder(self, path):
        clusters = self.chain(self.root, False, 0)
        for part in [p for p in path.split("/") if p]:
            for name, _, group in self.sets(clusters):
                if name == part:
                    stream = group[1]
                    first, size = struct.unpack_from("<I", stream, 20)[0], struct.unpack_from("<Q", stream, 24)[0]
                    clusters = self.chain(first, bool(stream[1] & 2), size)
                    break
            else:
                sys.exit("no folder " + part)
        return clusters


def main(image, path, name, second):
    v = Volume(image)
    clusters = v.folder(path)
    for found, _, group in v.sets(clusters):
        if found == name:
            break
    else:
        sys.exit("no entry " + name)
    units = second.encode("utf-16-le")
    parts = [units[i:i + 30].ljust(30, b"\0") for i in range(0, len(units), 30)]
    stream = bytearray(group[1])
    stream[3] = len(second)
    struct.pack_into("<H", stream, 4, checksum(second.upper().encode("utf-16-le")))
    head = bytearray(group[0])
    head[1] = 1 + len(parts)
    new = [head, stream] + [bytearray([0xC1, 0]) + p for p in parts]
    whole = b"".join(bytes(e) for e in new)
    struct.pack_into("<H", new[0], 2, checksum(whole, skip=(2, 3)))
    free = [off for off, e in v.entries(clusters) if e[0] < 0x80]
    # The first run of free entries long enough, in a row.
    for i in range(len(free) - len(new) + 1):
        if free[i + len(new) - 1] - free[i] == 32 * (len(new) - 1):
            for k, e in enumerate(new):
                v.write(free[i] + 32 * k, bytes(e))
            v.f.close()
            return
    sys.exit("no room for the second name")


if __name__ == "__main__":
    main(*sys.argv[1:5])
