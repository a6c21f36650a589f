// A vertically scrolling window over content taller than itself. It draws no background; its
// content is clipped to the window, and a touch anywhere in the window that no child claims
// scrolls it. A child can hand its touch over with takeFocus().
#pragma once

#include <memory>

#include "engine/display.h"

namespace engine {

class Engine;

class ScrollView : public Group {
 public:
  // The window's top left corner, its size, and the height of the scrollable content.
  ScrollView(Engine& engine, double left, double top, double width, double height,
             double contentHeight);
  bool isScrollView() const override { return true; }

  // Content coordinates: (0, 0) is the top left of the scrollable content.
  void insertContent(const ObjectPtr& object) { content_->insert(object); }
  Group& content() { return *content_; }

  double windowWidth() const { return w_; }
  double windowHeight() const { return h_; }
  double scrollY() const { return scrollY_; }
  double maxScroll() const;
  void scrollTo(double y);

  // The rest of this touch belongs to the scroll view, which scrolls with the finger from here.
  void takeFocus(const TouchEvent& event);

 private:
  bool handleTouch(const TouchEvent& event);

  Engine& engine_;
  double w_, h_, contentHeight_;
  double scrollY_ = 0;
  double anchorY_ = 0, anchorScroll_ = 0;
  GroupPtr content_;
};

using ScrollViewPtr = std::shared_ptr<ScrollView>;
ScrollViewPtr makeScrollView(Engine& engine, double left, double top, double width, double height,
                             double contentHeight);

}  // namespace engine
