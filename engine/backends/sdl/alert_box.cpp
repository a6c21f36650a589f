/*
 * Shows an alert through SDL's message box, numbering the buttons from 1 when the list is built
 * and checking the pressed id against the same numbering, so the two steps must change together.
 */
#include "engine/backends/sdl/alert_box.h"

#include <cstdio>

namespace engine {

std::vector<SDL_MessageBoxButtonData> alertButtons(const AlertRequest& alert) {
  std::vector<SDL_MessageBoxButtonData> out;
  for (std::size_t i = 0; i < alert.buttons.size(); ++i) {
    out.push_back(SDL_MessageBoxButtonData{0, static_cast<int>(i) + 1, alert.buttons[i].c_str()});
  }
  // Id 0 lies outside the range alertAnswer accepts, so this button yields no answer.
  if (out.empty()) out.push_back(SDL_MessageBoxButtonData{0, 0, "OK"});
  return out;
}

std::optional<int> alertAnswer(int buttonId, const AlertRequest& alert) {
  // With two buttons, ids 1 and 2 pass; 0, 3 and -1 give nothing.
  if (buttonId >= 1 && buttonId <= static_cast<int>(alert.buttons.size())) return buttonId;
  return std::nullopt;
}

bool showAlertBox(SDL_Window* parent, const AlertRequest& alert, std::optional<int>& answer) {
  const std::vector<SDL_MessageBoxButtonData> buttons = alertButtons(alert);
  SDL_MessageBoxData data{};
  // The alert's order, left to right, as the phone shows it.
  data.flags = SDL_MESSAGEBOX_INFORMATION | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
  data.window = parent;
  data.title = alert.title.c_str();
  // SDL gets bare pointers here: the alert and the button list must live until the box closes.
  data.message = alert.message.c_str();
  data.numbuttons = static_cast<int>(buttons.size());
  data.buttons = buttons.data();
  int pressed = -1;
  if (SDL_ShowMessageBox(&data, &pressed) != 0) {
    std::fprintf(stderr, "roomescape: cannot show the alert \"%s\": %s\n", alert.title.c_str(),
                 SDL_GetError());
    answer = std::nullopt;
    return false;
  }
  answer = alertAnswer(pressed, alert);
  return true;
}

}  // namespace engine
