/*
 * Builds the item bar and its items, and moves the selection among them. The newest bar is
 * remembered without being owned, so looking it up gives null once its owners have let it go.
 * Selecting clears every entry before marking one, so two listed items are not left selected
 * together.
 */
#include "framework/inventory.h"

#include "shell/globals.h"

namespace game {

namespace {
std::weak_ptr<engine::Group>& current() {
  static std::weak_ptr<engine::Group> bar;
  return bar;
}
}  // namespace

GroupPtr makeBriefcase() {
  auto bar = engine::makeGroup();
  for (double x : kSlotX) bar->insert(engine::makeImage("assets/briefcase.jpg", 50, 50, x, kSlotY));
  current() = bar;
  return bar;
}

GroupPtr currentBriefcase() { return current().lock(); }

ObjectPtr makeItem(const std::string& name, const std::string& file, double size, double slotX) {
  auto item = engine::makeImage(file, size, size, slotX, globals().H - 90);
  item->fields.name = name;
  item->fields.selected = false;
  item->visible = false;
  return item;
}

// A null item, or one whose flag was never set, counts as not selected.
bool isSelected(const ObjectPtr& item) { return item && item->fields.selected.value_or(false); }

GroupPtr inventoryGroup(const std::vector<ObjectPtr>& barAndItems) {
  auto group = engine::makeGroup();
  for (const ObjectPtr& o : barAndItems) group->insert(o);
  return group;
}

void Selection::deselectAll() const {
  for (const Entry& e : entries) {
    e.item->fields.selected = false;
    e.item->exposure = 0;
  }
}

// True means the item has just become selected. False means it was deselected, or is not among
// `entries`, in which case nothing changes.
bool Selection::toggle(const ObjectPtr& item) const {
  const Entry* entry = nullptr;
  for (const Entry& e : entries) {
    if (e.item == item) entry = &e;
  }
  if (!entry) return false;
  if (!isSelected(item)) {
    deselectAll();
    item->fields.selected = true;
    item->exposure = kSelectedExposure;
    if (entry->overlay) entry->overlay->visible = true;
    return true;
  }
  if (entry->overlay) entry->overlay->visible = false;
  deselectAll();
  return false;
}

}  // namespace game
