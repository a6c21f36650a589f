#!/usr/bin/env python3
"""The site's gzip copies (tools/site/build_site.py): a copy always holds its file's bytes,
whatever the files' dates say, and one that does already is left as it is."""
import gzip
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools", "site"))
import build_site  # noqa: E402


class Pack(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.TemporaryDirectory()
        self.site = self.scratch.name
        self.file = os.path.join(self.site, "game.wasm")
        with open(self.file, "wb") as f:
            f.write(b"\0asm" + bytes(range(256)) * 64)

    def tearDown(self):
        self.scratch.cleanup()

    def unpacked(self):
        with gzip.open(self.file + ".gz", "rb") as f:
            return f.read()

    def test_copy_is_made_and_reproducible(self):
        size = build_site.pack(self.site, "game.wasm")
        with open(self.file + ".gz", "rb") as f:
            first = f.read()
        self.assertEqual(size, len(first))
        with open(self.file, "rb") as f:
            self.assertEqual(self.unpacked(), f.read())
        os.remove(self.file + ".gz")
        build_site.pack(self.site, "game.wasm")
        with open(self.file + ".gz", "rb") as f:
            self.assertEqual(f.read(), first, "no name or date in the header")

    def test_copy_that_does_not_hold_the_file_is_written_anew(self):
        # A copy newer than its file (the file came in from an older build), and a damaged one.
        for stale in (gzip.compress(b"an older build's code"), b"\x1f\x8b not gzip", b""):
            with self.subTest(stale=stale[:12]):
                with open(self.file + ".gz", "wb") as f:
                    f.write(stale)
                os.utime(self.file, (1_000_000, 1_000_000))
                build_site.pack(self.site, "game.wasm")
                with open(self.file, "rb") as f:
                    self.assertEqual(self.unpacked(), f.read())

    def test_copy_that_holds_the_file_is_left_alone(self):
        build_site.pack(self.site, "game.wasm")
        os.utime(self.file + ".gz", (1_000_000, 1_000_000))
        build_site.pack(self.site, "game.wasm")
        self.assertEqual(os.stat(self.file + ".gz").st_mtime, 1_000_000)


if __name__ == "__main__":
    unittest.main()
