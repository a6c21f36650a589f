// The window leaves out frames that look like the one on screen: every change a player can see
// must change the frame's signature, and nothing else may.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/backends/headless/headless.h"
#include "engine/backends/sdl/window.h"

namespace {

// Draws one motionless scene, takes its frame signature as the base, then runs a table of single
// changes against it. Each change must give a signature other than the base, and its undo must
// bring the base back. The scene keeps its objects in public members, so the test can alter them
// in place through a pointer caught when the engine creates the scene.
class Still : public engine::Scene {
 public:
  void create() override {
    group = engine::makeGroup();
    picture = engine::makeImage("assets/a.png", 50, 40, 100, 100);
    label = engine::makeText("Level1", 160, 350, 20);
    box = engine::makeRoundedRect(160, 350, 80, 25, 5);
    box->fill = engine::Color{0.2, 0.2, 0.2, 1};
    shape = engine::makePolygon(200, 200, {{0, 0}, {10, 0}, {0, 10}});
    // Insertion order is stacking order here, with the picture lowest and the shape on top. The
    // "on top" change relies on the picture starting at the bottom.
    group->insert(picture);
    group->insert(box);
    group->insert(label);
    group->insert(shape);
    insert(group);
  }
  engine::GroupPtr group;
  engine::ObjectPtr picture, label, box, shape;
};

TEST(FrameSignature, ChangesWithEverythingAPlayerSees) {
  engine::HeadlessBackend backend;
  engine::EngineConfig config;
  config.assetsRoot = ROOMESCAPE_ASSETS_DIR;  // the game's font
  engine::Engine e(config, backend);
  Still* scene = nullptr;
  // The engine owns the scene; the raw pointer only borrows it, so it is good only while this
  // scene stays loaded.
  e.scenes().registerScene("still", [&scene] {
    auto s = std::make_unique<Still>();
    scene = s.get();
    return s;
  });
  e.gotoScene("still");
  // The scene has to exist before its pointer is used and before the base signature is taken, so
  // the switch is completed here.
  e.scenes().flush();
  ASSERT_TRUE(scene);
  const std::uint64_t base = engine::frameSignature(e);
  EXPECT_EQ(engine::frameSignature(e), base) << "the same frame twice";
  e.advance(1000);
  EXPECT_EQ(engine::frameSignature(e), base) << "time alone changes nothing";

  struct Change {
    const char* what;
    std::function<void()> apply, undo;
  };
  Still& s = *scene;
  // Each undo writes back the exact value set in create() or the engine's starting state, such as
  // 640x960 for the screen. A new row must do the same, or its second check fails.
  const std::vector<Change> changes = {
      {"moved", [&] { s.picture->x += 1; }, [&] { s.picture->x -= 1; }},
      {"a group above it moved", [&] { s.group->y += 0.5; }, [&] { s.group->y -= 0.5; }},
      {"turned", [&] { s.box->rotation = 15; }, [&] { s.box->rotation = 0; }},
      {"faded", [&] { s.group->alpha = 0.5; }, [&] { s.group->alpha = 1; }},
      {"hidden", [&] { s.label->visible = false; }, [&] { s.label->visible = true; }},
      {"another picture", [&] { s.picture->file = "assets/b.png"; }, [&] { s.picture->file = "assets/a.png"; }},
      {"brightened", [&] { s.picture->exposure = 0.2; }, [&] { s.picture->exposure = 0; }},
      {"resized", [&] { s.picture->width = 51; }, [&] { s.picture->width = 50; }},
      {"another text", [&] { s.label->text = "Level2"; }, [&] { s.label->text = "Level1"; }},
      {"another colour", [&] { s.box->fill->g = 0.3; }, [&] { s.box->fill->g = 0.2; }},
      {"an outline", [&] { s.box->stroke = engine::Color{1, 1, 1, 1}; }, [&] { s.box->stroke.reset(); }},
      {"a corner", [&] { s.shape->points[1].x += 2; }, [&] { s.shape->points[1].x -= 2; }},
      // Smooth edges show a shape moved or reshaped by a fraction of a pixel.
      {"moved a tenth of a pixel", [&] { s.box->x += 0.05; }, [&] { s.box->x -= 0.05; }},
      {"rounder corners", [&] { s.box->cornerRadius = 5.25; }, [&] { s.box->cornerRadius = 5; }},
      {"blended", [&] { s.picture->blend = engine::BlendMode::Add; }, [&] { s.picture->blend = engine::BlendMode::Normal; }},
      {"on top", [&] { s.group->insert(s.picture); }, [&] {
         // Inserting a child again moves it to the top. After apply the order is box, label,
         // shape, picture; putting box, label and shape back in turn ends with picture, box,
         // label, shape, as at the start.
         s.group->insert(s.box);
         s.group->insert(s.label);
         s.group->insert(s.shape);
       }},
      {"the screen resized", [&] { e.resize(480, 720); }, [&] { e.resize(640, 960); }},
      {"a backdrop behind it", [&] { e.setBackdrop(engine::Backdrop{"assets/wood.jpg", 384, 768}); },
       [&] { e.setBackdrop(std::nullopt); }},
      {"a backdrop of the scene's own", [&] { s.setBackdrop(engine::Backdrop{"assets/night.jpg", 384, 768}); },
       [&] { s.setBackdrop(std::nullopt); }},
  };
  // The rows share one scene, so an undo that leaves something behind also spoils the "undone"
  // checks of the rows after it.
  for (const Change& c : changes) {
    c.apply();
    EXPECT_NE(engine::frameSignature(e), base) << c.what;
    c.undo();
    EXPECT_EQ(engine::frameSignature(e), base) << c.what << ", undone";
  }
}

}  // namespace
