#!/usr/bin/env python3
"""Writes data/pyb.tsv: every Chinese character of the GBK code page with its
pinyin, read from the Unihan readings that Debian's unicode-data ships.

Run by hand when the readings change; the output is committed.
    python3 data/tools/gen_pyb.py /usr/share/unicode/Unihan_Readings.txt.bz2 > data/pyb.tsv
"""
import bz2
import sys
import unicodedata


def plain(reading):
    # Tone marks off, u-umlaut as "v", as pinyin is typed on a keyboard.
    out = []
    for ch in unicodedata.normalize("NFD", reading):
        if ch in "\u0308":
            out[-1] = "v" if out and out[-1] == "u" else out[-1]
        elif unicodedata.combining(ch):
            continue
        else:
            out.append(ch)
    return "".join(out).lower()


def readings(path):
    table = {}
    with bz2.open(path, "rt", encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or "\tkMandarin\t" not in line:
                continue
            cp, _, value = line.rstrip("\n").split("\t")
            table[int(cp[2:], 16)] = plain(value.split()[0])
    return table


def is_gbk_hanzi(ch):
    try:
        b = ch.encode("gbk")
    except UnicodeEncodeError:
        return False
    return len(b) == 2 and unicodedata.category(ch) == "Lo"


def main():
    src = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/unicode/Unihan_Readings.txt.bz2"
    table = readings(src)
    serial = 0
    for cp in sorted(table):
        ch = chr(cp)
        if not is_gbk_hanzi(ch):
            continue
        serial += 1
        sys.stdout.write(f"{serial}\t{ch}\t{table[cp]}\n")


if __name__ == "__main__":
    main()
