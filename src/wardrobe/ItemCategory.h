#pragma once

namespace NALVEX::Gumbrawl {

/// Which wardrobe list an item belongs to. Code that switches on it treats any other value
/// as "no list" and does nothing.
enum class ItemCategory : int {
  Outfit = 0,
  Props = 1,
};

}  // namespace NALVEX::Gumbrawl
