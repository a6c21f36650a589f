#include "engine/backends/web/web_backend.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/backends/sdl/url.h"
#include "engine/backends/web/page.h"
#include "engine/engine.h"

namespace engine {

namespace {

// The page opens what a browser can: web pages, e-mail and text messages. Store-app
// addresses are left for the plan's next one, the store's web page.
bool openInBrowser(const std::string& address, std::string& error) {
  if (web_open_link(address.c_str())) return true;
  error = "a browser does not open " + url::schemeOf(address) + ": addresses";
  return false;
}

}  // namespace

WebBackend::WebBackend(Platform platform) : SdlBackend(platform, /*scripted=*/false), platform_(platform) {
  setOpener(openInBrowser);
}

void WebBackend::closeAlert(int id) {
  SdlBackend::closeAlert(id);
  web_close_alert(id);
}

void WebBackend::showPopup(const PopupRequest& popup) {
  if (popup.kind == "web-close") {
    web_close_frame();
    return;
  }
  if (popup.kind != "web" || !popup.rect || !engine_) {
    SdlBackend::showPopup(popup);
    return;
  }
  const url::Plan plan = url::forPopup(popup, platform_);
  if (!plan.refused.empty() || plan.addresses.empty()) {
    std::fprintf(stderr, "roomescape: not opening the web pop-up: %s\n",
                 plan.refused.empty() ? "no address" : plan.refused.c_str());
    return;
  }
  // The frame covers the pop-up's rectangle of the content area, in the canvas's pixels.
  const Screen& screen = engine_->screen();
  const Point topLeft = screen.toDevice({popup.rect->minX, popup.rect->minY});
  const Point bottomRight = screen.toDevice({popup.rect->maxX, popup.rect->maxY});
  web_show_frame(plan.addresses.front().c_str(), topLeft.x, topLeft.y, bottomRight.x - topLeft.x,
                 bottomRight.y - topLeft.y);
}

void WebBackend::defaultBack() {
  // The browser's Back leaves the page when the game does not want it; Escape does nothing.
  if (backFromHistory_) backUnclaimed_ = true;
}

void WebBackend::storageChanged() { web_flush_storage(); }

void WebBackend::beginBack(bool fromHistory) {
  backFromHistory_ = fromHistory;
  backUnclaimed_ = false;
}

bool WebBackend::endBack() {
  const bool leave = backFromHistory_ && backUnclaimed_;
  backFromHistory_ = backUnclaimed_ = false;
  return leave;
}

}  // namespace engine
