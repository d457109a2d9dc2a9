#!/usr/bin/env python3
"""Writes samples/sample.zip, the archive the program is shown on.

The archive is written byte by byte (struct and zlib only) rather than with zipfile, because
its point is names stored as raw GBK and Big5 bytes with no UTF-8 flag and no Unicode extra
field, the way the archivers of the machines that made such archives wrote them.

Run it from anywhere: python3 samples/make_sample.py [OUTPUT]. The output is the same bytes on
every run (fixed dates, fixed order, deflate level 9).
"""

import os
import struct
import sys
import zlib

GBK = "cp936"
BIG5 = "cp950"

# Texts of our own, a few lines each, in the encoding their entry name suggests.
GBK_DIARY = (
    "今天早上下了一场小雨，街上的行人都撑着伞。\r\n"
    "我在窗前泡了一壶茶，看着雨水顺着玻璃慢慢流下来。\r\n"
    "等雨停了，我想去河边走一走，看看柳树有没有发芽。\r\n"
)
GBK_NOTE = (
    "这个文件放在三层文件夹的最里面。\r\n"
    "解压的时候文件夹不会被创建，所有文件都放在同一个目录里。\r\n"
)
GBK_BACKUP = "这是旧的说明，和上面那个文件同名，但内容不一样。\r\n"
BIG5_STORY = (
    "山上的樹葉已經開始變黃了。\r\n"
    "每到秋天，我們一家人都會去郊外野餐。\r\n"
    "孩子們在草地上跑來跑去，笑聲傳得很遠。\r\n"
)
ASCII_README = (
    "This is the sample archive of Dunmere Unzip.\r\n"
    "Its file names are stored as GBK or Big5 bytes with no declared encoding.\r\n"
    "Open the Chinese text files with View to see the code page chosen for them.\r\n"
)
GBK_COMMENT = "这是一个示例压缩包：文件名有简体中文，也有繁体中文。"

STORED = 0
DEFLATED = 8


def dos_date_time(year, month, day, hour, minute, second):
    date = ((year - 1980) << 9) | (month << 5) | day
    time = (hour << 11) | (minute << 5) | (second // 2)
    return date, time


# (name bytes, data bytes, method, date and time); folders end with '/' and hold no data.
ENTRIES = [
    ("readme.txt".encode("ascii"), ASCII_README.encode("ascii"), STORED, (2004, 3, 9, 9, 15, 0)),
    ("文档/".encode(GBK), b"", STORED, (2004, 3, 9, 9, 16, 0)),
    ("文档/说明.txt".encode(GBK), GBK_DIARY.encode(GBK), DEFLATED, (2004, 3, 10, 21, 5, 42)),
    ("文档/二级/三级/笔记.txt".encode(GBK), GBK_NOTE.encode(GBK), DEFLATED,
     (2004, 11, 2, 7, 30, 10)),
    ("备份/说明.txt".encode(GBK), GBK_BACKUP.encode(GBK), STORED, (2003, 12, 31, 23, 59, 58)),
    ("故事/日記.txt".encode(BIG5), BIG5_STORY.encode(BIG5), DEFLATED, (2005, 10, 1, 16, 0, 0)),
]


def check_names():
    # The program turns name bytes into file names through code page 936 and, to find an entry
    # again, turns the file name back with 936 first. A Big5 name survives that only when its
    # bytes are also a reversible GBK text, so the sample keeps to such names.
    for name, _, _, _ in ENTRIES:
        if name.decode(GBK).encode(GBK) != name:
            sys.exit("name %r does not survive a code page 936 round trip" % name)


def deflate(data):
    compressor = zlib.compressobj(9, zlib.DEFLATED, -15)
    return compressor.compress(data) + compressor.flush()


def build():
    body = bytearray()
    central = bytearray()
    for name, data, method, stamp in ENTRIES:
        date, time = dos_date_time(*stamp)
        packed = deflate(data) if method == DEFLATED else data
        crc = zlib.crc32(data) & 0xFFFFFFFF
        version = 20 if method == DEFLATED or name.endswith(b"/") else 10
        is_folder = name.endswith(b"/")
        offset = len(body)
        body += struct.pack("<IHHHHHIIIHH", 0x04034B50, version, 0, method, time, date, crc,
                            len(packed), len(data), len(name), 0)
        body += name + packed
        external = 0x10 if is_folder else 0x20
        central += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 20, version, 0, method, time,
                               date, crc, len(packed), len(data), len(name), 0, 0, 0, 0,
                               external, offset)
        central += name
    comment = GBK_COMMENT.encode(GBK)
    end = struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, len(ENTRIES), len(ENTRIES), len(central),
                      len(body), len(comment))
    return bytes(body + central + end + comment)


def main():
    check_names()
    here = os.path.dirname(os.path.abspath(__file__))
    output = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "sample.zip")
    with open(output, "wb") as f:
        f.write(build())


if __name__ == "__main__":
    main()
