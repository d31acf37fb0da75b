#pragma once

namespace platform {

/// Whether a query reports trigger colliders. Every query defaults to Collide: a trigger is
/// found like any other collider unless the caller asks otherwise.
enum class QueryTriggers {
  Collide,  // triggers are found
  Ignore,   // triggers are skipped
};

}  // namespace platform
