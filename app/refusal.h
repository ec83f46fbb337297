#pragma once

#include <stdexcept>
#include <utility>

#include "app/arguments.h"

namespace tolvane {

/// A run that the user's options make impossible, found once the novel is
/// read but before anything is made (a footer character the novel's
/// encoding cannot hold): refused like a wrong argument, with exit status 2.
class RefusedRun : public std::runtime_error {
 public:
  explicit RefusedRun(Refusal refusal)
      : std::runtime_error("the run is refused"), refusal(std::move(refusal)) {}
  Refusal refusal;
};

}  // namespace tolvane
