// How touches, taps and keys reach objects.
#include <gtest/gtest.h>

#include "engine/scroll_view.h"
#include "fixture.h"

using namespace engine;
using enginetest::Fixture;
using enginetest::LambdaScene;

namespace {

// Records which objects got which phases, in order.
struct Recorder {
  std::vector<std::string> got;
  TouchHandler touch(const std::string& who, bool claim = false) {
    return [this, who, claim](const TouchEvent& e) {
      got.push_back(who + ":" + toString(e.phase));
      return claim;
    };
  }
  TapHandler tap(const std::string& who, bool claim = false) {
    return [this, who, claim](const TapEvent&) {
      got.push_back(who + ":tap");
      return claim;
    };
  }
};

}  // namespace

TEST(Delivery, TopmostFirstAndThroughEveryListenerUntilClaimed) {
  Fixture f;
  Recorder r;
  ObjectPtr bottom, middle, top, silent;
  f.show("s", [&](LambdaScene& s) {
    bottom = makeRect(100, 100, 100, 100);
    middle = makeRect(100, 100, 100, 100);
    silent = makeRect(100, 100, 100, 100);  // no handler: lets touches through
    top = makeRect(100, 100, 20, 20);
    bottom->onTouch = r.touch("bottom");
    middle->onTouch = r.touch("middle");
    top->onTouch = r.touch("top");
    for (auto& o : {bottom, middle, silent, top}) s.insert(o);
  });
  f.engine.touchAtContent(TouchPhase::Ended, {100, 100});
  EXPECT_EQ(r.got, (std::vector<std::string>{"top:ended", "middle:ended", "bottom:ended"}));

  // Outside the small top object only the two large ones are under the finger.
  r.got.clear();
  f.engine.touchAtContent(TouchPhase::Ended, {140, 140});
  EXPECT_EQ(r.got, (std::vector<std::string>{"middle:ended", "bottom:ended"}));

  // A claim stops the delivery; a hidden object is passed over.
  r.got.clear();
  middle->onTouch = r.touch("middle", /*claim=*/true);
  top->visible = false;
  f.engine.touchAtContent(TouchPhase::Ended, {100, 100});
  EXPECT_EQ(r.got, (std::vector<std::string>{"middle:ended"}));
}

TEST(Delivery, GroupComesAfterItsChildrenAndBeforeWhatLiesBeneathIt) {
  Fixture f;
  Recorder r;
  f.show("s", [&](LambdaScene& s) {
    auto beneath = makeRect(100, 100, 100, 100);
    beneath->onTouch = r.touch("beneath");
    auto group = makeGroup();
    group->onTouch = r.touch("group");
    auto first = makeRect(100, 100, 50, 50);
    auto second = makeRect(100, 100, 50, 50);
    first->onTouch = r.touch("first");
    second->onTouch = r.touch("second");
    group->insert(first);
    group->insert(second);
    group->x = 10;  // moves its children: (110, 100)
    s.insert(beneath);
    s.insert(group);
  });
  f.engine.touchAtContent(TouchPhase::Ended, {125, 100});
  EXPECT_EQ(r.got, (std::vector<std::string>{"second:ended", "first:ended", "group:ended", "beneath:ended"}));
}

TEST(Delivery, ObjectShownOrHiddenByAHandlerDuringDeliveryDoesNotTakeThatPhase) {
  Fixture f;
  Recorder r;
  ObjectPtr view, door, other;
  f.show("s", [&](LambdaScene& s) {
    view = makeRect(160, 160, 300, 300);
    other = makeRect(160, 160, 300, 300);
    door = makeRect(160, 160, 300, 300);  // topmost, hidden at first
    door->visible = false;
    view->onTouch = [&](const TouchEvent& e) {
      r.got.push_back("view");
      if (e.phase == TouchPhase::Ended) door->visible = true;  // opens the door
      return false;
    };
    door->onTouch = r.touch("door");
    other->onTouch = [&](const TouchEvent&) {
      r.got.push_back("other");
      view->visible = false;  // hides the object beneath before it is reached
      return false;
    };
    s.insert(view);
    s.insert(other);
    s.insert(door);
  });
  f.engine.touchAtContent(TouchPhase::Ended, {160, 160});
  EXPECT_EQ(r.got, (std::vector<std::string>{"other"}));
  view->visible = true;
  r.got.clear();
  other->onTouch = nullptr;
  f.engine.touchAtContent(TouchPhase::Ended, {160, 160});
  EXPECT_EQ(r.got, (std::vector<std::string>{"view"}));
  // The next touch reaches the door that the last one showed.
  r.got.clear();
  f.engine.touchAtContent(TouchPhase::Ended, {160, 160});
  EXPECT_EQ(r.got.front(), "door:ended");
}

TEST(Delivery, TapGoesToWhatWasShownBeforeTheEndedHandlersRan) {
  Fixture f;
  Recorder r;
  ObjectPtr spot, wheel, lower;
  f.show("s", [&](LambdaScene& s) {
    spot = makeRect(100, 100, 100, 100);
    lower = makeRect(100, 100, 40, 40);
    wheel = makeRect(100, 100, 40, 40);
    wheel->visible = false;  // a panel piece that the spot opens
    spot->onTouch = [&](const TouchEvent& e) {
      if (e.phase == TouchPhase::Ended) wheel->visible = true;
      return false;
    };
    wheel->onTap = r.tap("wheel", true);
    lower->onTap = r.tap("lower", true);
    s.insert(spot);
    s.insert(lower);
    s.insert(wheel);
  });
  f.tap(100, 100);
  EXPECT_EQ(r.got, (std::vector<std::string>{"lower:tap"}));  // not the wheel it just showed
  r.got.clear();
  f.tap(100, 100);  // now the wheel is shown and claims its tap
  EXPECT_EQ(r.got, (std::vector<std::string>{"wheel:tap"}));
}

TEST(Delivery, TapRuleTimeDistanceAndEveryQuickTouchItsOwnTap) {
  struct Case {
    const char* what;
    std::int64_t holdMs;
    double move;
    bool isTap;
  };
  const Case cases[] = {
      {"quick and still", 50, 0, true},
      {"strays within the rule", 50, kTapMaxDistance, true},
      {"strays too far", 50, kTapMaxDistance + 1, false},
      {"held too long", kTapMaxDurationMs + 1, 0, false},
  };
  for (const Case& c : cases) {
    Fixture f;
    int taps = 0;
    f.show("s", [&](LambdaScene& s) {
      auto o = makeRect(160, 240, 200, 200);
      o->onTap = [&](const TapEvent&) { return ++taps, true; };
      s.insert(o);
    });
    f.engine.touchAtContent(TouchPhase::Began, {160, 240});
    f.engine.touchAtContent(TouchPhase::Moved, {160 + c.move, 240});
    f.engine.advance(c.holdMs);
    f.engine.touchAtContent(TouchPhase::Ended, {160, 240});
    EXPECT_EQ(taps, c.isTap ? 1 : 0) << c.what;
    // Quick touches in a row at one place are each a tap of their own.
    if (c.isTap) {
      for (int i = 0; i < 5; ++i) {
        f.engine.touchAtContent(TouchPhase::Began, {160, 240});
        f.engine.touchAtContent(TouchPhase::Ended, {160, 240});
      }
      EXPECT_EQ(taps, 6) << c.what;
    }
  }
}

TEST(Delivery, NearlyTransparentObjectsAndLetterboxBandsStillTakeTouches) {
  Fixture f(EngineConfig{Platform::Desktop, 640, 1136});  // a tall screen: bands above and below
  Point got{0, 0};
  f.show("s", [&](LambdaScene& s) {
    auto o = makeRect(160, 0, 120, 60);  // reaches above the content area
    o->alpha = 0.01;
    o->onTouch = [&](const TouchEvent& e) { return got = {e.x, e.y}, false; };
    s.insert(o);
  });
  const double band = (1136 - 960) / 2.0;  // device pixels above the content area
  f.engine.touchAtPixel(TouchPhase::Ended, {320, band - 20});  // 10 units above the content
  EXPECT_DOUBLE_EQ(got.x, 160);
  EXPECT_DOUBLE_EQ(got.y, -10);
}

TEST(Delivery, FocusAndScrollViewTakeOver) {
  Fixture f;
  Recorder r;
  ScrollViewPtr scroll;
  ObjectPtr cell;
  f.show("s", [&](LambdaScene& s) {
    scroll = makeScrollView(f.engine, 0, 80, 320, 355, 600);
    cell = makeRect(55, 55, 50, 50);  // content coordinates
    cell->onTouch = [&](const TouchEvent& e) {
      r.got.push_back(std::string("cell:") + toString(e.phase));
      if (e.phase == TouchPhase::Began) f.engine.setFocus(cell.get(), e.id);  // keeps the touch
      if (e.phase == TouchPhase::Moved && std::abs(e.y - e.yStart) > 5) scroll->takeFocus(e);
      return true;
    };
    scroll->insertContent(cell);
    s.insert(scroll);
  });
  // The cell sits at content (55, 55): on screen at (55, 135).
  f.engine.touchAtContent(TouchPhase::Began, {55, 135});
  f.engine.touchAtContent(TouchPhase::Moved, {55, 130});  // 5 units: stays with the cell
  f.engine.touchAtContent(TouchPhase::Moved, {55, 90});   // hands the touch over
  f.engine.touchAtContent(TouchPhase::Moved, {55, 40});   // off the window: still the scroll view
  f.engine.touchAtContent(TouchPhase::Ended, {55, 40});
  EXPECT_EQ(r.got, (std::vector<std::string>{"cell:began", "cell:moved", "cell:moved"}));
  EXPECT_DOUBLE_EQ(scroll->scrollY(), 50);  // from 90 to 40

  // Scrolling keeps within the content; a touch between cells scrolls too.
  f.engine.touchAtContent(TouchPhase::Began, {200, 400});
  f.engine.touchAtContent(TouchPhase::Moved, {200, 0});
  f.engine.touchAtContent(TouchPhase::Ended, {200, 0});
  EXPECT_DOUBLE_EQ(scroll->scrollY(), 600 - 355);

  // Content scrolled out of the window is clipped from touches.
  r.got.clear();
  f.engine.touchAtContent(TouchPhase::Ended, {55, 135 - scroll->scrollY()});
  EXPECT_TRUE(r.got.empty());
}

TEST(Delivery, SceneChangeAskedInAHandlerWaitsForItAndEndsTheDelivery) {
  Fixture f;
  Recorder r;
  std::vector<std::string> order;
  f.engine.scenes().registerScene("next", [&] {
    auto s = std::make_unique<LambdaScene>();
    s->onCreate = [&](LambdaScene& sc) {
      order.push_back("next:create");
      auto o = makeRect(160, 240, 320, 480);
      o->onTap = r.tap("next", true);
      o->onTouch = r.touch("next");
      sc.insert(o);
    };
    return s;
  });
  f.show("first", [&](LambdaScene& s) {
    auto lower = makeRect(160, 240, 320, 480);
    lower->onTouch = r.touch("lower");
    lower->onTap = r.tap("lower");
    auto door = makeRect(160, 240, 320, 480);
    door->onTouch = [&](const TouchEvent& e) {
      if (e.phase != TouchPhase::Ended) return false;
      f.engine.gotoScene("next");
      order.push_back("asked");
      return false;
    };
    s.insert(lower);
    s.insert(door);
  });
  f.tap(160, 240);
  EXPECT_EQ(order, (std::vector<std::string>{"asked", "next:create"}));
  EXPECT_EQ(f.engine.scenes().current()->name(), "next");
  // Neither the old scene beneath nor the new scene took that touch or its tap.
  EXPECT_EQ(r.got, (std::vector<std::string>{"lower:began"}));
}

TEST(Delivery, AlertIsModalAndBackKeyDismissesIt) {
  Fixture f;
  Recorder r;
  std::vector<std::optional<int>> answers;
  int claimedBacks = 0;
  f.show("s", [&](LambdaScene& s) {
    auto o = makeRect(160, 240, 320, 480);
    o->onTouch = r.touch("o");
    s.insert(o);
  });
  f.engine.addKeyListener([&](const KeyEvent& k) { return k.down && ++claimedBacks; });
  f.engine.showAlert("T", "M", {"No", "Yes"}, [&](std::optional<int> b) { answers.push_back(b); });
  f.engine.touchAtContent(TouchPhase::Ended, {160, 240});
  EXPECT_TRUE(r.got.empty());
  EXPECT_FALSE(f.engine.answerAlert(3));  // no such button
  f.engine.key("back", true);
  f.engine.key("back", false);
  EXPECT_EQ(answers, (std::vector<std::optional<int>>{std::nullopt}));
  EXPECT_EQ(claimedBacks, 0);  // the Back key went to the alert, not the game
  f.engine.key("back", true);
  EXPECT_EQ(claimedBacks, 1);
  f.engine.touchAtContent(TouchPhase::Ended, {160, 240});
  EXPECT_EQ(r.got, (std::vector<std::string>{"o:ended"}));
}

TEST(Delivery, KeyListenersInOrderUntilClaimed) {
  Fixture f;
  std::vector<std::string> got;
  const int a = f.engine.addKeyListener([&](const KeyEvent& k) { return got.push_back("a"), k.down; });
  f.engine.addKeyListener([&](const KeyEvent&) { return got.push_back("b"), false; });
  f.engine.key("back", true);   // claimed by a
  f.engine.key("back", false);  // not claimed: reaches b
  f.engine.removeKeyListener(a);
  f.engine.key("back", true);
  EXPECT_EQ(got, (std::vector<std::string>{"a", "a", "b", "b"}));
}

TEST(Delivery, HandlerMayDetachItselfWhileItRuns) {
  Fixture f;
  int calls = 0;
  ObjectPtr o;
  f.show("s", [&](LambdaScene& s) {
    o = makeRect(160, 240, 100, 100);
    o->onTouch = [&](const TouchEvent&) {
      o->onTouch = nullptr;  // destroys this very function object's copy in the object
      ++calls;
      return false;
    };
    s.insert(o);
  });
  f.engine.touchAtContent(TouchPhase::Ended, {160, 240});
  f.engine.touchAtContent(TouchPhase::Ended, {160, 240});
  EXPECT_EQ(calls, 1);
}

TEST(Delivery, AShortTextIsTouchedAcrossMostOfItsSize) {
  EngineConfig config;
  config.assetsRoot = ASSETS_ROOT;  // measured with the game's font
  Fixture f(config);
  int taps = 0;
  f.show("s", [&](LambdaScene& s) {
    auto letter = makeText("I", 160, 210, 35);
    letter->onTap = [&](const TapEvent&) { return ++taps, true; };
    s.insert(letter);
  });
  f.tap(160 + 13, 210);  // beside the narrow letter, within 0.8 of its size
  EXPECT_EQ(taps, 1);
  f.tap(160 + 15, 210);
  EXPECT_EQ(taps, 1);
}
