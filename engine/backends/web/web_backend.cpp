#include "engine/backends/web/web_backend.h"

#include <cstdio>
#include <filesystem>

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

bool WebBackend::loadSound(int sound, const std::string& path) {
  if (decodeNow_) return SdlBackend::loadSound(sound, path);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    std::fprintf(stderr, "roomescape: cannot open %s: no such file\n", path.c_str());
    return false;
  }
  undecoded_[sound] = path;
  return true;
}

void WebBackend::play(int channel, int sound, bool loop) {
  if (undecoded_.count(sound)) {
    waiting_[channel] = {sound, loop};
    return;
  }
  waiting_.erase(channel);
  SdlBackend::play(channel, sound, loop);
}

void WebBackend::stop(int channel) {
  waiting_.erase(channel);
  SdlBackend::stop(channel);
}

bool WebBackend::isPlaying(int channel) const {
  auto it = waiting_.find(channel);
  if (it != waiting_.end()) return it->second.loop;
  return SdlBackend::isPlaying(channel);
}

void WebBackend::decodeSounds() {
  decodeNow_ = true;
  const auto sounds = std::move(undecoded_);
  undecoded_.clear();
  for (const auto& [sound, path] : sounds) SdlBackend::loadSound(sound, path);
  const auto plays = std::move(waiting_);
  waiting_.clear();
  // A sound played once is over by now; a looping one starts as if it had played all along.
  for (const auto& [channel, w] : plays) {
    if (w.loop) SdlBackend::play(channel, w.sound, true);
  }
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
