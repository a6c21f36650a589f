// Animations and timers on the frame clock.
#include <gtest/gtest.h>

#include "fixture.h"

using namespace engine;
using enginetest::Fixture;

TEST(Motion, LinearSlideMovesOnFramesAndEndsExactly) {
  Fixture f;
  auto o = makeRect(520, 0, 10, 10);
  int done = 0;
  const TransitionId id = f.engine.animate(o, {.x = 0}, 300, Easing::Linear, [&] { ++done; });
  f.engine.advance(20);  // no frame yet (the first is at 33 ms)
  EXPECT_DOUBLE_EQ(o->x, 520);
  // At 100 of 300 ms a third of the way is done: 520 - 173.33 leaves x near 346.67.
  f.engine.advance(80);  // frames at 33, 66 and 100 ms
  EXPECT_NEAR(o->x, 520 - 520 * 100 / 300.0, 1e-9);
  f.engine.advance(200);
  EXPECT_DOUBLE_EQ(o->x, 0);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(f.engine.animating(id));
  f.engine.cancelAnimation(id);  // cancelling a finished one does nothing
  f.engine.advance(100);
  EXPECT_EQ(done, 1);
}

TEST(Motion, CancelStopsWhereItIs) {
  Fixture f;
  auto o = makeRect(0, -200, 10, 10);
  bool done = false;
  const TransitionId id = f.engine.animate(o, {.y = 110}, 800, Easing::OutElastic, [&] { done = true; });
  f.engine.advance(100);
  const double y = o->y;
  f.engine.cancelAnimation(id);
  // Longer than the 700 ms that were left, so an animation still running would have reached its
  // end and set done.
  f.engine.advance(1000);
  EXPECT_DOUBLE_EQ(o->y, y);
  EXPECT_FALSE(done);
}

TEST(Motion, ElasticEaseOutOvershootsAndSettles) {
  double highest = 0;
  // Samples progress from 0.01 to 0.99; the two ends are checked on their own below, as they must
  // be exact.
  for (int i = 1; i < 100; ++i) highest = std::max(highest, ease(Easing::OutElastic, i / 100.0));
  EXPECT_GT(highest, 1.2);  // springs beyond the end
  EXPECT_DOUBLE_EQ(ease(Easing::OutElastic, 0), 0);
  EXPECT_DOUBLE_EQ(ease(Easing::OutElastic, 1), 1);
  EXPECT_NEAR(ease(Easing::OutElastic, 0.9), 1, 0.01);
}

TEST(Motion, AnimationOfAnObjectThatIsGoneIsDropped) {
  Fixture f;
  auto o = makeRect(0, 0, 10, 10);
  bool done = false;
  const TransitionId id = f.engine.animate(o, {.alpha = 0}, 100, Easing::Linear, [&] { done = true; });
  // The object was never put in a scene, so this drops the test's only reference. The engine must
  // not keep the object alive for its animation, and the 200 ms that follow are twice the
  // duration, enough for done to be called if it had.
  o.reset();
  f.engine.advance(200);
  EXPECT_FALSE(done);
  EXPECT_FALSE(f.engine.animating(id));
}

TEST(Motion, TimersFireOnFramesRepeatAndCancel) {
  Fixture f;
  std::vector<std::int64_t> at;
  // The 0 at the end makes the timer repeat until it is cancelled; without that argument, as for
  // the single timer below, it fires once.
  const TimerId every = f.engine.startTimer(100, [&] { at.push_back(f.engine.now()); }, 0);
  // Stops between the third firing at 300 ms and the next one due at 400, so the cancel below has
  // a pending firing to prevent.
  f.engine.advance(350);
  EXPECT_EQ(at, (std::vector<std::int64_t>{100, 200, 300}));
  f.engine.cancelTimer(every);
  f.engine.advance(500);
  EXPECT_EQ(at.size(), 3u);
  int once = 0;
  const TimerId single = f.engine.startTimer(10, [&] { ++once; });
  f.engine.advance(100);
  f.engine.cancelTimer(single);  // already fired: nothing happens
  EXPECT_EQ(once, 1);
}
