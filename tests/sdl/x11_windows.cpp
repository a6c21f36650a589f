/*
 * Looks up windows by title on the X server, reads their size and sends them close requests. Each
 * public call opens its own display connection, so the only thing carried between calls is the
 * window id: the look-up returns it as decimal text and the other two parse it back. That text
 * must be a number, since std::stoul throws on the empty string that a failed look-up returns.
 */
#include "x11_windows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <thread>

namespace sdltest {

namespace {

// The title as UTF-8, from _NET_WM_NAME or WM_NAME, whatever type they are stored as.
std::string titleOf(Display* d, Window w) {
  for (const char* property : {"_NET_WM_NAME", "WM_NAME"}) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // The length 1024 counts 32-bit units, so at most 4096 bytes of title are read.
    if (XGetWindowProperty(d, w, XInternAtom(d, property, False), 0, 1024, False, AnyPropertyType, &type, &format,
                           &count, &after, &data) == Success &&
        data) {
      std::string title(reinterpret_cast<char*>(data), count);
      XFree(data);
      if (!title.empty()) return title;
    }
  }
  return {};
}

// Depth first, because a window manager may reparent a titled window into a frame of its own; 0
// means no match.
Window search(Display* d, Window parent, const std::string& title) {
  Window root = 0, up = 0;
  Window* children = nullptr;
  unsigned int n = 0;
  if (!XQueryTree(d, parent, &root, &up, &children, &n)) return 0;
  Window found = 0;
  for (unsigned int i = 0; i < n && !found; ++i) {
    XWindowAttributes a;
    if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable && titleOf(d, children[i]) == title) {
      found = children[i];
    } else {
      found = search(d, children[i], title);
    }
  }
  if (children) XFree(children);
  return found;
}

}  // namespace

std::string findWindow(const std::string& title, int timeoutMs) {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return {};
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  Window w = 0;
  // The search runs before the clock is checked, so even a zero timeout looks once.
  while (!(w = search(d, DefaultRootWindow(d), title)) && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  XCloseDisplay(d);
  return w ? std::to_string(w) : std::string();
}

bool windowSize(const std::string& id, int& width, int& height) {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return false;
  XWindowAttributes a;
  // On failure width and height keep the caller's values.
  const bool ok = XGetWindowAttributes(d, std::stoul(id), &a) != 0;
  if (ok) {
    width = a.width;
    height = a.height;
  }
  XCloseDisplay(d);
  return ok;
}

void askToClose(const std::string& id) {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return;
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = std::stoul(id);
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server delivers the event to the client that created the window.
  XSendEvent(d, e.xclient.window, False, NoEventMask, &e);
  // Closing the display also flushes the queued event.
  XCloseDisplay(d);
}

}  // namespace sdltest
