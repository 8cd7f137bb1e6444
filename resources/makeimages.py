#!/usr/bin/env python3
"""Draws the main window's menu and tool-bar pictures (16 x 16 each, side by side in one strip,
magenta transparent) and writes them as 24-bit BMP files: menu.bmp and toolbar.bmp.
Run from this folder: python3 makeimages.py"""
import struct

MAGENTA = (255, 0, 255)
BLUE = (0x2F, 0x7E, 0xE3)      # the menu strip's blue (0xE37E2F as 0x00BBGGRR)
DARK = (0x20, 0x40, 0x80)
GREEN = (0x20, 0x90, 0x30)
RED = (0xC0, 0x20, 0x20)
YELLOW = (0xF0, 0xC8, 0x40)
BROWN = (0xB0, 0x80, 0x20)
GREY = (0x60, 0x60, 0x60)
LIGHT = (0xE8, 0xE8, 0xE8)
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)


class Picture:
    def __init__(self):
        self.px = [[MAGENTA] * 16 for _ in range(16)]

    def dot(self, x, y, c):
        if 0 <= x < 16 and 0 <= y < 16:
            self.px[y][x] = c

    def box(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.dot(x, y, c)

    def frame(self, x0, y0, x1, y1, c):
        for x in range(x0, x1 + 1):
            self.dot(x, y0, c)
            self.dot(x, y1, c)
        for y in range(y0, y1 + 1):
            self.dot(x0, y, c)
            self.dot(x1, y, c)

    def line(self, x0, y0, x1, y1, c):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(n + 1):
            self.dot(round(x0 + (x1 - x0) * i / n), round(y0 + (y1 - y0) * i / n), c)

    def disc(self, cx, cy, r, c):
        for y in range(16):
            for x in range(16):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.dot(x, y, c)


def arrow(p, direction, c):
    """A thick arrow pointing left, right, up or down through the middle."""
    for i in range(6):
        for j in range(-i, i + 1):
            if direction == 'left':
                p.dot(2 + i, 8 + j, c)
            elif direction == 'right':
                p.dot(13 - i, 8 + j, c)
            elif direction == 'up':
                p.dot(8 + j, 2 + i, c)
            else:
                p.dot(8 + j, 13 - i, c)
    if direction == 'left':
        p.box(8, 6, 13, 10, c)
    elif direction == 'right':
        p.box(2, 6, 7, 10, c)
    elif direction == 'up':
        p.box(6, 8, 10, 13, c)
    else:
        p.box(6, 2, 10, 7, c)


def folder(p, c=YELLOW):
    p.box(1, 4, 6, 5, BROWN)
    p.box(1, 5, 14, 13, c)
    p.frame(1, 5, 14, 13, BROWN)


def page(p):
    p.box(3, 1, 12, 14, WHITE)
    p.frame(3, 1, 12, 14, GREY)
    for y in (4, 6, 8, 10):
        p.line(5, y, 10, y, GREY)


def make(kind):
    p = Picture()
    if kind == 'open':
        folder(p)
        p.line(4, 12, 8, 8, DARK)
    elif kind == 'copy':
        p.box(1, 1, 9, 10, WHITE); p.frame(1, 1, 9, 10, GREY)
        p.box(6, 5, 14, 14, WHITE); p.frame(6, 5, 14, 14, BLUE)
    elif kind == 'move':
        page(p); arrow(p, 'right', GREEN)
    elif kind == 'delete':
        p.line(3, 3, 12, 12, RED); p.line(4, 3, 13, 12, RED)
        p.line(12, 3, 3, 12, RED); p.line(13, 3, 4, 12, RED)
    elif kind == 'rename':
        p.frame(1, 5, 14, 11, GREY); p.box(2, 6, 13, 10, WHITE)
        p.line(4, 7, 4, 9, BLACK); p.line(6, 8, 9, 8, BLUE)
    elif kind == 'properties':
        page(p); p.box(9, 9, 14, 14, BLUE)
    elif kind == 'exit':
        p.frame(2, 1, 9, 14, GREY); p.box(3, 2, 8, 13, BROWN); arrow(p, 'right', RED)
    elif kind in ('left', 'right', 'up'):
        arrow(p, kind, GREEN if kind != 'up' else BLUE)
    elif kind == 'root':
        folder(p); p.line(5, 11, 10, 7, DARK); p.line(6, 11, 11, 7, DARK)
    elif kind == 'refresh':
        for y in range(16):
            for x in range(16):
                d = (x - 7.5) ** 2 + (y - 7.5) ** 2
                if 16 <= d <= 36 and not (x > 8 and y < 7):
                    p.dot(x, y, GREEN)
        p.box(10, 2, 13, 5, GREEN)
    elif kind == 'favorites':
        pts = [(8, 1), (10, 6), (15, 6), (11, 9), (13, 14), (8, 11), (3, 14), (5, 9), (1, 6), (6, 6)]
        for y in range(16):
            for x in range(16):
                inside = False
                j = len(pts) - 1
                for i in range(len(pts)):
                    xi, yi = pts[i]; xj, yj = pts[j]
                    if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                        inside = not inside
                    j = i
                if inside:
                    p.dot(x, y, YELLOW)
        for i in range(len(pts)):
            p.line(*pts[i], *pts[(i + 1) % len(pts)], BROWN)
    elif kind == 'newfolder':
        folder(p); p.box(10, 1, 11, 6, RED); p.box(8, 3, 13, 4, RED)
    elif kind == 'cut':
        p.disc(4, 12, 2, GREY); p.disc(11, 12, 2, GREY)
        p.line(5, 10, 10, 1, BLACK); p.line(10, 10, 5, 1, BLACK)
    elif kind == 'paste':
        p.box(2, 2, 12, 14, BROWN); p.box(5, 1, 9, 3, GREY); p.box(7, 6, 14, 15, WHITE)
        p.frame(7, 6, 14, 15, GREY)
    elif kind == 'selectall':
        p.frame(1, 1, 14, 14, BLUE)
        for y in (4, 7, 10):
            p.box(3, y, 12, y + 1, BLUE)
    elif kind == 'find':
        p.disc(6, 6, 4, BLUE); p.disc(6, 6, 2, WHITE)
        p.line(9, 9, 14, 14, BLACK); p.line(10, 9, 14, 13, BLACK)
    elif kind == 'list':
        for y in (2, 6, 10):
            p.box(1, y, 3, y + 2, BLUE); p.line(5, y + 1, 14, y + 1, GREY)
    elif kind == 'largeicon':
        for x, y in ((1, 1), (9, 1), (1, 9), (9, 9)):
            p.box(x, y, x + 5, y + 5, BLUE)
    elif kind == 'desktop':
        p.box(1, 2, 14, 11, BLUE); p.frame(1, 2, 14, 11, GREY); p.box(6, 12, 9, 13, GREY)
        p.box(4, 14, 11, 14, GREY)
    elif kind == 'documents':
        folder(p); p.box(5, 2, 11, 10, WHITE); p.frame(5, 2, 11, 10, GREY)
        p.box(1, 7, 14, 13, YELLOW); p.frame(1, 7, 14, 13, BROWN)
    elif kind == 'recycle':
        p.box(3, 4, 12, 14, LIGHT); p.frame(3, 4, 12, 14, GREY); p.box(2, 2, 13, 3, GREY)
        for x in (5, 8, 11):
            p.line(x, 6, x, 12, GREY)
    elif kind == 'help':
        p.disc(7.5, 7.5, 7, BLUE)
        for x, y in ((6, 4), (7, 3), (8, 3), (9, 4), (9, 5), (8, 6), (7, 7), (7, 8)):
            p.box(x, y, x, y, WHITE)
        p.box(7, 10, 8, 11, WHITE)
    elif kind == 'check':
        for i, (x, y) in enumerate([(3, 8), (4, 9), (5, 10), (6, 11), (7, 10), (8, 9), (9, 8),
                                    (10, 7), (11, 6), (12, 5)]):
            p.box(x, y - 1, x, y, BLACK)
    elif kind == 'radio':
        p.disc(7.5, 7.5, 2.6, BLACK)
    elif kind == 'views':
        p.box(1, 1, 6, 6, BLUE); p.box(9, 1, 14, 6, BLUE)
        p.line(1, 10, 14, 10, GREY); p.line(1, 13, 14, 13, GREY)
    return p


def write_strip(name, kinds):
    pictures = [make(k) for k in kinds]
    width, height = 16 * len(pictures), 16
    row = width * 3
    pad = (4 - row % 4) % 4
    data = bytearray()
    for y in range(height - 1, -1, -1):
        for p in pictures:
            for x in range(16):
                r, g, b = p.px[y][x]
                data += bytes((b, g, r))
        data += b'\0' * pad
    header = struct.pack('<2sIHHI', b'BM', 54 + len(data), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(name, 'wb') as f:
        f.write(header + info + data)


# ilMenu: the index of each picture is its position here; 25 and 26 are fixed (check, radio).
MENU = ['open', 'copy', 'move', 'delete', 'rename', 'properties', 'exit', 'left', 'right', 'up',
        'root', 'refresh', 'favorites', 'newfolder', 'copy', 'cut', 'paste', 'selectall', 'find',
        'list', 'largeicon', 'desktop', 'documents', 'recycle', 'help', 'check', 'radio']
# ilToolbar: Back, Forward, Up, Root, Favorites, My Documents, Desktop, Views.
TOOLBAR = ['left', 'right', 'up', 'root', 'favorites', 'documents', 'desktop', 'views']

if __name__ == '__main__':
    assert MENU.index('check') == 25 and MENU.index('radio') == 26
    write_strip('menu.bmp', MENU)
    write_strip('toolbar.bmp', TOOLBAR)
