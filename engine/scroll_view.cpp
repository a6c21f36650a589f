/*
 * Turns a finger's vertical travel into an offset for the content group. The start of a touch
 * records the finger's y and the current offset. Later moves are measured from that pair and go
 * through scrollTo, which bounds the offset and shifts the group.
 */
#include "engine/scroll_view.h"

#include <algorithm>

#include "engine/engine.h"

namespace engine {

ScrollView::ScrollView(Engine& engine, double left, double top, double width, double height,
                       double contentHeight)
    : engine_(engine),
      w_(width), h_(height), contentHeight_(contentHeight), content_(makeGroup()) {
  x = left;
  y = top;
  this->width = width;
  this->height = height;
  insert(content_);
  onTouch = [this](const TouchEvent& e) { return handleTouch(e); };
}

double ScrollView::maxScroll() const { return std::max(0.0, contentHeight_ - h_); }

void ScrollView::scrollTo(double yOffset) {
  scrollY_ = std::clamp(yOffset, 0.0, maxScroll());
  content_->y = -scrollY_;
}

// Replaying the event as Began sets the anchors here; otherwise the next move would be measured
// from an old touch.
void ScrollView::takeFocus(const TouchEvent& event) {
  TouchEvent began = event;
  began.phase = TouchPhase::Began;
  handleTouch(began);
}

bool ScrollView::handleTouch(const TouchEvent& e) {
  switch (e.phase) {
    case TouchPhase::Began:
      // The finger may leave the window while it scrolls: keep the whole touch.
      engine_.setFocus(this, e.id);
      anchorY_ = e.y;
      anchorScroll_ = scrollY_;
      break;
    case TouchPhase::Moved:
      // Anchored at y 300 with offset 40, a finger at 280 asks for 40 + 20 = 60.
      scrollTo(anchorScroll_ - (e.y - anchorY_));
      break;
    case TouchPhase::Ended:
    case TouchPhase::Cancelled:
      break;
  }
  return true;
}

ScrollViewPtr makeScrollView(Engine& engine, double left, double top, double width, double height,
                             double contentHeight) {
  return std::make_shared<ScrollView>(engine, left, top, width, height, contentHeight);
}

}  // namespace engine
