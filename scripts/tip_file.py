#!/usr/bin/env python3
"""Makes the tip-of-the-day file from its text source: the tip file (a count,
one 16-byte entry per tip, then each tip's title and text) and the index of
its resource chunks (one chunk).

    scripts/tip_file.py app/tips.txt app/tips.bin app/tips_index.bin
"""
import struct
import sys

CHUNK_ID = 51


def read_tips(path):
    tips = []
    with open(path, encoding="utf-8") as source:
        for line in source:
            line = line.rstrip("\n")
            if line.startswith("## "):
                tips.append([line[3:].strip(), []])
            elif line.startswith("#"):
                continue
            elif tips:
                tips[-1][1].append(line)
    return [(title, "\n".join(lines).strip("\n")) for title, lines in tips]


def main():
    source, tip_file, index_file = sys.argv[1:4]
    tips = read_tips(source)
    header = 4 + 16 * len(tips)
    entries = b""
    texts = b""
    for title, text in tips:
        title_bytes = title.encode("cp1252")
        text_bytes = text.encode("cp1252")
        offset = header + len(texts)
        entries += struct.pack("<IIHHHH", offset, 0, len(title_bytes), len(text_bytes), 0, 0)
        texts += title_bytes + text_bytes
    data = struct.pack("<I", len(tips)) + entries + texts
    if len(data) > 0xFFFF:
        sys.exit("the tips do not fit one chunk")
    with open(tip_file, "wb") as out:
        out.write(data)
    with open(index_file, "wb") as out:
        out.write(struct.pack("<HHH", 1, len(data), CHUNK_ID))
    print(f"{len(tips)} tips, {len(data)} bytes")


if __name__ == "__main__":
    main()
