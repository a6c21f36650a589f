// The page's picture decoder (picture_library.js), which the browser decoder calls.
#pragma once

extern "C" {
// 1 when the browser can decode pictures off the page's thread (a worker with an offscreen canvas).
int web_pictures_available();
// Starts decoding the file at `path` in the game's file system; returns the job's number.
int web_picture_decode(const char* path);
// A finished job, if there is one: its number, and its size and whether every pixel is opaque
// (a size of 0 when the browser could not decode it). 0 when none has finished.
int web_picture_done(int* job, int* width, int* height, int* opaque);
// Copies a finished job's pixels (rows of red, green, blue, alpha bytes) into `pixels`, rows
// `pitch` bytes apart; 0 when it has none.
int web_picture_copy(int job, void* pixels, int pitch);
// Lets a job go: its pixels, or what it will bring when it finishes.
void web_picture_forget(int job);
}
