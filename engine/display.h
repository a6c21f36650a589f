// The display tree: groups and leaves (pictures, texts, shapes). Objects are plain records that
// game code changes directly (x, y, visible, alpha ...); the engine reads them when it delivers
// input and draws a frame. Position is the centre of the object; a group's position is the
// origin of its children.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/geometry.h"

namespace engine {

class Group;
class DisplayObject;
using ObjectPtr = std::shared_ptr<DisplayObject>;
using GroupPtr = std::shared_ptr<Group>;

enum class ObjectType { Group, Image, Text, Rect, RoundRect, Circle, Line, Polygon };
enum class BlendMode { Normal, Add, Multiply };
enum class TouchPhase { Began, Moved, Ended, Cancelled };

const char* toString(ObjectType type);
const char* toString(BlendMode mode);
const char* toString(TouchPhase phase);

struct TouchEvent {
  TouchPhase phase = TouchPhase::Began;
  double x = 0, y = 0;            // where the finger is now, in content units
  double xStart = 0, yStart = 0;  // where the touch began
  int id = 0;                     // the finger
  DisplayObject* target = nullptr;
};

struct TapEvent {
  double x = 0, y = 0;
  int id = 0;
  DisplayObject* target = nullptr;
};

// A handler returns true to claim the event: delivery then stops at this object.
using TouchHandler = std::function<bool(const TouchEvent&)>;
using TapHandler = std::function<bool(const TapEvent&)>;

// The plain fields that game handlers test. Each is absent until the game sets it.
struct GameFields {
  std::optional<std::string> name;
  std::optional<bool> selected;
  std::optional<int> listPos;
  std::optional<std::string> ID;
  std::optional<std::string> Type;
  std::optional<std::string> side;
};

class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
 public:
  explicit DisplayObject(ObjectType type) : type_(type) {}
  virtual ~DisplayObject() = default;
  DisplayObject(const DisplayObject&) = delete;
  DisplayObject& operator=(const DisplayObject&) = delete;

  ObjectType type() const { return type_; }
  Group* parent() const { return parent_; }
  // Takes the object out of its group; it is no longer drawn or touched.
  void removeSelf();

  // Placement and look.
  double x = 0, y = 0;
  bool visible = true;
  double alpha = 1;
  double rotation = 0;         // degrees, clockwise on screen
  std::optional<Point> pivot;  // rotation centre relative to (x, y); the centre when absent
  BlendMode blend = BlendMode::Normal;
  double exposure = 0;  // brightening of pictures: colour times 2^exposure

  // Size in content units: pictures, rectangles, rounded rectangles. Texts are measured.
  double width = 0, height = 0;
  double cornerRadius = 0;            // rounded rectangles
  double radius = 0;                  // circles
  std::vector<Point> points;          // polygons and lines, relative to (x, y)
  std::optional<Color> fill;          // shapes; the colour of texts
  std::optional<Color> stroke;        // shapes and lines
  double strokeWidth = 0;             // outline width; the width of a line

  std::string file;      // pictures: the path as the game asked for it ("assets/home.png")
  std::string text;      // texts
  double fontSize = 0;   // texts

  GameFields fields;

  TouchHandler onTouch;
  TapHandler onTap;

  // True when this object and every group above it are visible.
  bool isShownInTree() const;

 private:
  friend class Group;
  ObjectType type_;
  Group* parent_ = nullptr;
};

class Group : public DisplayObject {
 public:
  Group() : DisplayObject(ObjectType::Group) {}
  ~Group() override;

  // Appends `child` on top of the group's children; it leaves any group it was in.
  void insert(const ObjectPtr& child);
  void remove(DisplayObject* child);
  // Takes every child out.
  void removeAll();
  const std::vector<ObjectPtr>& children() const { return children_; }

  // A scroll view is a group with a clipped window of its own (see scroll_view.h).
  virtual bool isScrollView() const { return false; }

 private:
  std::vector<ObjectPtr> children_;
};

// Builders. Positions are centres in content units.
GroupPtr makeGroup();
ObjectPtr makeImage(const std::string& file, double width, double height, double x = 0, double y = 0);
ObjectPtr makeText(const std::string& text, double x, double y, double fontSize,
                   Color color = {1, 1, 1, 1});
ObjectPtr makeRect(double x, double y, double width, double height);
ObjectPtr makeRoundedRect(double x, double y, double width, double height, double cornerRadius);
ObjectPtr makeCircle(double x, double y, double radius);
// A line from (x1, y1) to (x2, y2); its position is the midpoint.
ObjectPtr makeLine(double x1, double y1, double x2, double y2, double width = 1);
// A polygon whose vertices are given relative to each other; like a picture, it is centred
// on (x, y) by the middle of its vertices' bounding box.
ObjectPtr makePolygon(double x, double y, const std::vector<Point>& vertices);

// Takes every touch and tap handler off `group` and everything in it. A handler may hold the
// objects it works on, so a tree that goes away drops its handlers first.
void clearHandlers(Group& group);

// The transform an object applies to its own coordinates: its position, then its rotation about
// its pivot.
Affine ownTransform(const DisplayObject& object);
// The transform from an object's own coordinates (centre at 0,0) to content coordinates.
Affine localToContent(const DisplayObject& object);
// The transform a group applies to its children.
Affine groupToContent(const Group& group);

}  // namespace engine
