// What the game believes it runs on in a browser, from the browser's own account of the device.
#pragma once

#include <string>

#include "engine/backend.h"

namespace engine {

// Android when the browser says Android, iOS on an iPhone, iPad or iPod, the desktop otherwise.
// `maxTouchPoints` is navigator.maxTouchPoints: an iPad asking for desktop pages calls itself a
// Mac, but a Mac has no touch screen.
Platform platformFromUserAgent(const std::string& userAgent, int maxTouchPoints);

}  // namespace engine
