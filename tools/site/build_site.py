#!/usr/bin/env python3
"""Puts the game's web site together: the page, the service worker, the web app manifest and
its icons, every baked picture and sound, and site.json, the list the page fetches by. The code,
the list and the font are also written as gzip files beside them (NAME.gz), which the page
fetches and unpacks where the browser can: any static server then sends a third of the bytes.

  build_site.py --source site/ --assets BUILD --baker BUILD/tools/bake --art art
                --site build-web/site --scratch build-web/game/icons

BUILD is a desktop build whose assets/ are baked; game.js and game.wasm are already in the
site folder (the web build links them there). Files are copied only when they changed.
"""
import argparse
import gzip
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import zlib

# The page's own files, kept by the service worker from the first visit on.
SHELL = ["index.html", "page.js", "page.css", "manifest.webmanifest", "site.json", "game.js",
         "game.wasm", "icons/icon-192.png", "icons/icon-512.png"]

# What the menu's first frame draws (by the pictures' 1x names): the page fetches these, and
# only these, with the code before the game starts. Its backdrop, its background and its icons
# (frontend/menu.cpp), and the font. A picture the menu draws that is missing here would be
# drawn as missing, since it is fetched only after the first frame (the browser tests compare
# the menu's frame with the headless game's).
FIRST_FRAME = ["assets/backdrop-menu.jpg", "assets/background.jpg", "assets/general-btn.png",
               "assets/more-apps.png", "assets/play.png", "assets/speaker.png",
               "assets/fonts/DejaVuSans.ttf"]

# Files that gzip shrinks (pictures and sounds are compressed already): the code, the list and
# the font.
PACKED = re.compile(r"\.(wasm|js|json|ttf)$")

ROOM_FOLDER = re.compile(r"^assets/rooms/room([0-9]+(?:,[0-9]+)*)/")
VARIANT = re.compile(r"@[24]x(\.[A-Za-z0-9]+)$")
SOUND = re.compile(r"^assets/audio/")


def fail(message):
    print("build_site: " + message, file=sys.stderr)
    sys.exit(1)


def copy_if_changed(src, dst):
    try:
        s, d = os.stat(src), os.stat(dst)
        if s.st_size == d.st_size and int(s.st_mtime) == int(d.st_mtime):
            return
    except FileNotFoundError:
        pass
    os.makedirs(os.path.dirname(dst), exist_ok=True)
    shutil.copy2(src, dst)


def asset_files(build):
    root = os.path.join(build, "assets")
    if not os.path.isdir(root):
        fail(root + " is missing: build the desktop's assets first")
    out = []
    for folder, _, files in os.walk(root):
        for name in files:
            path = os.path.relpath(os.path.join(folder, name), build).replace(os.sep, "/")
            out.append(path)
    return sorted(out)


def groups_of(files):
    """Scene name to the files it needs, by their 1x names: a room's folder belongs to every
    level its name lists (rooms/room19,21,22,24,25 to five of them); of the rest, the menu's
    first frame has its own ("menu"), the sounds theirs ("sounds"), and everything else is
    shared by the level select and the rooms ("shared")."""
    groups = {"menu": [], "shared": [], "sounds": []}
    for path in files:
        if VARIANT.search(path):
            continue
        m = ROOM_FOLDER.match(path)
        if m:
            for n in m.group(1).split(","):
                groups.setdefault("level" + str(int(n)), []).append(path)
        elif path in FIRST_FRAME:
            groups["menu"].append(path)
        elif SOUND.match(path):
            groups["sounds"].append(path)
        else:
            groups["shared"].append(path)
    for path in FIRST_FRAME:
        if path not in groups["menu"]:
            fail(path + " is not in the assets, but the menu's first frame draws it")
    return groups


def pack(site, path):
    """Writes PATH.gz beside the site's file PATH unless it holds PATH's bytes already, and gives
    its size. The bytes decide, not the dates: the site's files keep their build's dates, so an
    older build's file can come in under a newer copy. Made the same every time: no name or
    date in the gzip header."""
    source = os.path.join(site, path)
    packed = source + ".gz"
    with open(source, "rb") as f:
        data = f.read()
    try:
        with gzip.open(packed, "rb") as f:
            if f.read() == data:
                return os.path.getsize(packed)
    except (OSError, EOFError, zlib.error):
        pass  # missing or damaged: written anew
    with open(packed + ".new", "wb") as f:
        f.write(gzip.compress(data, compresslevel=9, mtime=0))
    os.replace(packed + ".new", packed)
    return os.path.getsize(packed)


ICON_SIZES = (192, 512)


def bake_icons(baker, art, site, scratch):
    """The home-screen icons: the game's own icon (art/icon/roomescape.svg, as the desktop's
    menu shows it) baked by our baker at the sizes a phone asks of a web app."""
    svg = os.path.join(art, "icon", "roomescape.svg")
    for size in ICON_SIZES:
        baked = os.path.join(scratch, "icon-%d.png" % size)
        if not os.path.exists(baked) or os.path.getmtime(baked) < os.path.getmtime(svg):
            if not os.access(baker, os.X_OK):
                fail(baker + " is missing: build the desktop's tools first")
            os.makedirs(scratch, exist_ok=True)
            subprocess.run([baker, "--lib", os.path.join(art, "lib"), "--size", str(size), svg, baked], check=True)
        copy_if_changed(baked, os.path.join(site, "icons", "icon-%d.png" % size))


def digest(site, paths):
    h = hashlib.sha256()
    for path in sorted(paths):
        h.update(path.encode())
        with open(os.path.join(site, path), "rb") as f:
            h.update(hashlib.sha256(f.read()).digest())
    return h.hexdigest()[:16]


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--source", required=True)
    p.add_argument("--assets", required=True)
    p.add_argument("--baker", required=True)
    p.add_argument("--art", required=True)
    p.add_argument("--site", required=True)
    p.add_argument("--scratch", required=True, help="a folder of the build for the icons' bake")
    a = p.parse_args()
    site = a.site
    os.makedirs(site, exist_ok=True)
    for name in ("game.js", "game.wasm"):
        if not os.path.exists(os.path.join(site, name)):
            fail(name + " is not in " + site + ": the web build links it there")

    for name in ("index.html", "page.js", "page.css", "manifest.webmanifest"):
        copy_if_changed(os.path.join(a.source, name), os.path.join(site, name))
    bake_icons(a.baker, a.art, site, a.scratch)

    files = asset_files(a.assets)
    for path in files:
        copy_if_changed(os.path.join(a.assets, path), os.path.join(site, path))
    # Files of an older build that the assets no longer have go, so the site holds only these.
    wanted = set(files) | {path + ".gz" for path in files if PACKED.search(path)}
    for folder, _, names in os.walk(os.path.join(site, "assets")):
        for name in names:
            path = os.path.relpath(os.path.join(folder, name), site).replace(os.sep, "/")
            if path not in wanted:
                os.remove(os.path.join(site, path))

    sizes = {path: os.path.getsize(os.path.join(site, path)) for path in files}
    sizes["game.wasm"] = os.path.getsize(os.path.join(site, "game.wasm"))
    sizes["game.js"] = os.path.getsize(os.path.join(site, "game.js"))
    # Each file that has a gzip copy, with the copy's size: the page fetches that instead.
    packed = {path: pack(site, path) for path in sorted(sizes) if PACKED.search(path)}
    listing = {"groups": groups_of(files), "packed": packed, "sizes": sizes}
    body = json.dumps(listing, sort_keys=True, separators=(",", ":"))
    version = hashlib.sha256(body.encode()).hexdigest()[:8] + digest(
        site, ["game.js", "game.wasm", "index.html", "page.js", "page.css", "manifest.webmanifest"])
    listing["version"] = version
    with open(os.path.join(site, "site.json"), "w") as f:
        json.dump(listing, f, sort_keys=True, separators=(",", ":"))
    pack(site, "site.json")

    # The service worker names this build, so a new build replaces what the old one kept; of
    # the page's files it keeps the gzip copies where the browser unpacks them.
    with open(os.path.join(a.source, "sw.js")) as f:
        worker = f.read()
    worker = worker.replace("@VERSION@", version).replace("@SHELL@", json.dumps(SHELL))
    worker = worker.replace("@PACKED@", json.dumps([path for path in SHELL if path in packed or path == "site.json"]))
    with open(os.path.join(site, "sw.js"), "w") as f:
        f.write(worker)


if __name__ == "__main__":
    main()
