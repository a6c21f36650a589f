// The inventory bar of five slots below the views, the items that appear on it, and the
// selection toggle: touching an item selects it (brighter, exposure 1.2, with the touch sound and
// its clue overlay shown); touching it again deselects it. At most one item is selected.
#pragma once

#include <string>
#include <vector>

#include "engine/display.h"

namespace game {

using engine::GroupPtr;
using engine::ObjectPtr;

inline constexpr double kSelectedExposure = 1.2;
// The slots' centres.
inline constexpr double kSlotX[5] = {30, 80, 130, 180, 230};
inline constexpr double kSlotY = 390;

// The bar; it also becomes the program-wide current bar.
GroupPtr makeBriefcase();
GroupPtr currentBriefcase();

// An item on the bar over the slot at `slotX`, hidden and not selected.
ObjectPtr makeItem(const std::string& name, const std::string& file, double size, double slotX);

bool isSelected(const ObjectPtr& item);

// The bar and then its items, in one group.
GroupPtr inventoryGroup(const std::vector<ObjectPtr>& barAndItems);

// The room's items and their clue overlays, for the selection toggle.
class Selection {
 public:
  struct Entry {
    ObjectPtr item;
    ObjectPtr overlay;  // shown while the item is selected, or none
  };
  std::vector<Entry> entries;

  // Sets every item's `selected` to false and its exposure to 0.
  void deselectAll() const;
  // The toggle for a touch ended on `item`; returns true when it selected it (the caller plays
  // the touch sound).
  bool toggle(const ObjectPtr& item) const;
};

}  // namespace game
