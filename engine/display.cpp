/*
 * Builds and links the display tree. The make functions fill plain records; a group holds its
 * children through shared pointers while each child points back with a raw parent_, and insert,
 * remove, removeAll and the destructor keep the two ends in step. The transform functions climb
 * those parent links to turn an object's own coordinates into content coordinates. The toString
 * functions turn enum values into lower-case words.
 */
#include "engine/display.h"

#include <algorithm>
#include <limits>

namespace engine {

const char* toString(ObjectType type) {
  switch (type) {
    case ObjectType::Group: return "group";
    case ObjectType::Image: return "image";
    case ObjectType::Text: return "text";
    case ObjectType::Rect: return "rect";
    case ObjectType::RoundRect: return "roundrect";
    case ObjectType::Circle: return "circle";
    case ObjectType::Line: return "line";
    case ObjectType::Polygon: return "polygon";
  }
  return "?";
}

const char* toString(BlendMode mode) {
  switch (mode) {
    case BlendMode::Normal: return "normal";
    case BlendMode::Add: return "add";
    case BlendMode::Multiply: return "multiply";
  }
  return "?";
}

const char* toString(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::Began: return "began";
    case TouchPhase::Moved: return "moved";
    case TouchPhase::Ended: return "ended";
    case TouchPhase::Cancelled: return "cancelled";
  }
  return "?";
}

void DisplayObject::removeSelf() {
  if (parent_) parent_->remove(this);
}

bool DisplayObject::isShownInTree() const {
  for (const DisplayObject* o = this; o; o = o->parent_) {
    if (!o->visible) return false;
  }
  return true;
}

Group::~Group() {
  // A child may outlive the group through other shared pointers, so its raw back link is cleared
  // before the group's memory goes.
  for (auto& child : children_) child->parent_ = nullptr;
}

void Group::insert(const ObjectPtr& child) {
  // A null child or the group itself is ignored. A child already in this group is taken out and
  // appended again, which moves it to the top.
  if (!child || child.get() == this) return;
  ObjectPtr keep = child;  // the child may be held only by its old group
  if (keep->parent_) keep->parent_->remove(keep.get());
  keep->parent_ = this;
  children_.push_back(std::move(keep));
}

void Group::remove(DisplayObject* child) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [child](const ObjectPtr& c) { return c.get() == child; });
  // An object that is not a child here changes nothing. When one is found, its parent link is
  // cleared before the erase, which may drop the last reference and destroy it.
  if (it == children_.end()) return;
  (*it)->parent_ = nullptr;
  children_.erase(it);
}

void Group::removeAll() {
  for (const ObjectPtr& child : children_) child->parent_ = nullptr;
  children_.clear();
}

GroupPtr makeGroup() { return std::make_shared<Group>(); }

ObjectPtr makeImage(const std::string& file, double width, double height, double x, double y) {
  auto o = std::make_shared<DisplayObject>(ObjectType::Image);
  o->file = file;
  o->width = width;
  o->height = height;
  o->x = x;
  o->y = y;
  return o;
}

ObjectPtr makeText(const std::string& text, double x, double y, double fontSize, Color color) {
  auto o = std::make_shared<DisplayObject>(ObjectType::Text);
  o->text = text;
  o->x = x;
  o->y = y;
  o->fontSize = fontSize;
  o->fill = color;
  return o;
}

ObjectPtr makeRect(double x, double y, double width, double height) {
  auto o = std::make_shared<DisplayObject>(ObjectType::Rect);
  o->x = x;
  o->y = y;
  o->width = width;
  o->height = height;
  o->fill = Color{1, 1, 1, 1};
  return o;
}

ObjectPtr makeRoundedRect(double x, double y, double width, double height, double cornerRadius) {
  auto o = std::make_shared<DisplayObject>(ObjectType::RoundRect);
  o->x = x;
  o->y = y;
  o->width = width;
  o->height = height;
  o->cornerRadius = cornerRadius;
  o->fill = Color{1, 1, 1, 1};
  return o;
}

ObjectPtr makeCircle(double x, double y, double radius) {
  auto o = std::make_shared<DisplayObject>(ObjectType::Circle);
  o->x = x;
  o->y = y;
  o->radius = radius;
  o->width = o->height = 2 * radius;
  o->fill = Color{1, 1, 1, 1};
  return o;
}

ObjectPtr makeLine(double x1, double y1, double x2, double y2, double width) {
  auto o = std::make_shared<DisplayObject>(ObjectType::Line);
  // A line from (10, 20) to (30, 20) gets position (20, 20) and points (-10, 0) and (10, 0).
  o->x = (x1 + x2) / 2;
  o->y = (y1 + y2) / 2;
  o->points = {{x1 - o->x, y1 - o->y}, {x2 - o->x, y2 - o->y}};
  o->strokeWidth = width;
  o->stroke = Color{1, 1, 1, 1};
  return o;
}

ObjectPtr makePolygon(double x, double y, const std::vector<Point>& vertices) {
  auto o = std::make_shared<DisplayObject>(ObjectType::Polygon);
  o->x = x;
  o->y = y;
  double minX = std::numeric_limits<double>::max(), minY = minX;
  double maxX = std::numeric_limits<double>::lowest(), maxY = maxX;
  for (const Point& p : vertices) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  // Vertices (0, 0), (40, 0) and (40, 20) have their box's middle at (20, 10) and are stored as
  // (-20, -10), (20, -10) and (20, 10). With no vertices the limits are still at their extremes,
  // so zero is used instead.
  const double cx = vertices.empty() ? 0 : (minX + maxX) / 2;
  const double cy = vertices.empty() ? 0 : (minY + maxY) / 2;
  for (const Point& p : vertices) o->points.push_back({p.x - cx, p.y - cy});
  o->fill = Color{1, 1, 1, 1};
  return o;
}

void clearHandlers(Group& group) {
  group.onTouch = nullptr;
  group.onTap = nullptr;
  for (const ObjectPtr& child : group.children()) {
    if (child->type() == ObjectType::Group) {
      clearHandlers(static_cast<Group&>(*child));
    } else {
      child->onTouch = nullptr;
      child->onTap = nullptr;
    }
  }
}

Affine ownTransform(const DisplayObject& o) {
  // Factors on the right act first: a point is turned about the pivot in the object's own
  // coordinates, then moved to (x, y).
  Affine t = Affine::translate(o.x, o.y);
  if (o.rotation != 0) {
    const Point p = o.pivot.value_or(Point{0, 0});
    t = t * Affine::rotateAbout(o.rotation, p.x, p.y);
  }
  return t;
}

Affine groupToContent(const Group& group) {
  Affine t = ownTransform(group);
  // Each outer group goes on the left, so that a point passes through the innermost transform
  // first and the outermost last.
  for (const Group* g = group.parent(); g; g = g->parent()) t = ownTransform(*g) * t;
  return t;
}

Affine localToContent(const DisplayObject& object) {
  Affine t = ownTransform(object);
  for (const Group* g = object.parent(); g; g = g->parent()) t = ownTransform(*g) * t;
  return t;
}

}  // namespace engine
