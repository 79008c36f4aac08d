#!/usr/bin/env python3
"""Writes common/Big5ToGbkTable.cpp: the Big5 to simplified-GBK cells.

Each Big5 code goes through iconv's BIG5 to Unicode, then OpenCC's
traditional-to-simplified character table (its first candidate), then
iconv's Unicode to GBK. A code that has no character, or whose character
has no two-byte GBK form (simplified, or else as written), is two blanks.

Usage: generate_big5_table.py [--opencc-dict PATH] [--output PATH]
Needs the opencc tools (opencc_dict) and libopencc-data.
"""
import argparse
import ctypes
import ctypes.util
import os
import subprocess
import sys
import tempfile

LEAD_FIRST, LEAD_LAST = 0xA1, 0xFC
GROUPS_PER_LEAD = 10
ROWS = (LEAD_LAST - LEAD_FIRST + 1) * GROUPS_PER_LEAD  # 920
BLANK_CELL = b"  "


class Iconv:
    def __init__(self, to_code, from_code):
        self.libc = ctypes.CDLL(ctypes.util.find_library("c"), use_errno=True)
        self.libc.iconv_open.restype = ctypes.c_void_p
        self.libc.iconv_open.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
        self.libc.iconv.restype = ctypes.c_size_t
        self.libc.iconv.argtypes = [ctypes.c_void_p,
                                    ctypes.POINTER(ctypes.c_char_p), ctypes.POINTER(ctypes.c_size_t),
                                    ctypes.POINTER(ctypes.c_char_p), ctypes.POINTER(ctypes.c_size_t)]
        self.handle = self.libc.iconv_open(to_code.encode(), from_code.encode())
        if self.handle in (None, ctypes.c_void_p(-1).value):
            sys.exit(f"iconv cannot convert {from_code} to {to_code}")

    def convert(self, data):
        """The converted bytes, or None when iconv refuses any of the input."""
        source = ctypes.create_string_buffer(data, len(data))
        target = ctypes.create_string_buffer(32)
        source_ptr = ctypes.c_char_p(ctypes.addressof(source))
        target_ptr = ctypes.c_char_p(ctypes.addressof(target))
        source_left = ctypes.c_size_t(len(data))
        target_left = ctypes.c_size_t(len(target))
        self.libc.iconv(self.handle, None, None, None, None)
        result = self.libc.iconv(self.handle, ctypes.byref(source_ptr), ctypes.byref(source_left),
                                 ctypes.byref(target_ptr), ctypes.byref(target_left))
        if result == ctypes.c_size_t(-1).value or source_left.value != 0:
            return None
        return target.raw[:len(target) - target_left.value]


def load_simplified_forms(dictionary_path):
    """Traditional character -> its first simplified candidate, from OpenCC."""
    if dictionary_path.endswith(".txt"):
        return parse_opencc_text(dictionary_path)
    with tempfile.TemporaryDirectory() as folder:
        text_path = os.path.join(folder, "TSCharacters.txt")
        subprocess.run(["opencc_dict", "-i", dictionary_path, "-o", text_path,
                        "-f", "ocd2", "-t", "text"], check=True)
        return parse_opencc_text(text_path)


def parse_opencc_text(path):
    forms = {}
    with open(path, encoding="utf-8") as lines:
        for line in lines:
            parts = line.rstrip("\n").split("\t")
            if len(parts) == 2 and parts[1]:
                forms[parts[0]] = parts[1].split(" ")[0]
    return forms


def trail_bytes_of_group(group):
    first = (group + 4) << 4 if group < 4 else (group + 6) << 4
    return [first + cell for cell in range(16)]


def is_valid_trail(trail):
    return 0x40 <= trail <= 0x7E or 0xA1 <= trail <= 0xFE


def gbk_cell(big5_to_utf8, utf8_to_gbk, forms, lead, trail):
    if not is_valid_trail(trail):
        return BLANK_CELL
    utf8 = big5_to_utf8.convert(bytes([lead, trail]))
    if not utf8:
        return BLANK_CELL
    character = utf8.decode("utf-8")
    for candidate in (forms.get(character), character):
        if not candidate:
            continue
        gbk = utf8_to_gbk.convert(candidate.encode("utf-8"))
        if gbk and len(gbk) == 2 and 0x81 <= gbk[0] <= 0xFE:
            return gbk
    return BLANK_CELL


def c_literal(row):
    text = ""
    for i in range(0, len(row), 2):
        cell = row[i:i + 2]
        text += "  " if cell == BLANK_CELL else "".join(f"\\x{b:02X}" for b in cell)
    return f'"{text}"'


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser()
    parser.add_argument("--opencc-dict", default="/usr/share/opencc/TSCharacters.ocd2")
    parser.add_argument("--output", default=os.path.join(here, "..", "..", "common", "Big5ToGbkTable.cpp"))
    args = parser.parse_args()

    forms = load_simplified_forms(args.opencc_dict)
    big5_to_utf8 = Iconv("UTF-8", "BIG5")
    utf8_to_gbk = Iconv("GBK", "UTF-8")

    rows = []
    for lead in range(LEAD_FIRST, LEAD_LAST + 1):
        for group in range(GROUPS_PER_LEAD):
            row = b"".join(gbk_cell(big5_to_utf8, utf8_to_gbk, forms, lead, trail)
                           for trail in trail_bytes_of_group(group))
            rows.append(row)
    assert len(rows) == ROWS

    with open(args.output, "w", encoding="ascii", newline="\n") as out:
        out.write("// Generated by tools/big5table/generate_big5_table.py from iconv's Big5 and GBK\n")
        out.write("// tables and OpenCC's traditional-to-simplified characters. Do not edit.\n")
        out.write('#include "common/Big5ToGbkTable.h"\n\n')
        out.write("const char kBig5ToGbkTable[kBig5ToGbkRows][kBig5ToGbkRowBytes] = {\n")
        for row in rows:
            out.write(f"    {c_literal(row)},\n")
        out.write("};\n")


if __name__ == "__main__":
    main()
