#!/usr/bin/python3
"""Prints the start folder ("working directory") a Windows shortcut (.lnk) holds, as
[MS-SHLLINK] lays it out: the header, the target's ID list and link info when present, then
the strings in order name, relative path, working directory."""
import struct
import sys

HAS_ID_LIST, HAS_LINK_INFO, HAS_NAME, HAS_RELATIVE_PATH, HAS_WORKING_DIR = 1, 2, 4, 8, 16
IS_UNICODE = 0x80


def start_folder(data):
    flags = struct.unpack_from("<I", data, 20)[0]
    at = 76
    if flags & HAS_ID_LIST:
        at += 2 + struct.unpack_from("<H", data, at)[0]
    if flags & HAS_LINK_INFO:
        at += struct.unpack_from("<I", data, at)[0]
    width = 2 if flags & IS_UNICODE else 1
    for flag in (HAS_NAME, HAS_RELATIVE_PATH, HAS_WORKING_DIR):
        if not flags & flag:
            continue
        count = struct.unpack_from("<H", data, at)[0]
        text = data[at + 2:at + 2 + count * width]
        at += 2 + count * width
        if flag == HAS_WORKING_DIR:
            return text.decode("utf-16-le" if width == 2 else "cp1252")
    return ""


with open(sys.argv[1], "rb") as link:
    print(start_folder(link.read()))
