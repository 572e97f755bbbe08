#pragma once
// Undoes one thing when a scope is left, whatever way it is left (a return,
// a failure that goes on to the caller):
//
//   window.setEnabled(false);
//   vb::ScopeExit enable([&] { window.setEnabled(true); });
//   ...                  // every way out enables the window again
//   enable.Now();        // or at once (before the user is told something);
//                        // the undo then does not run a second time
//
// The undo must not fail: it runs while the scope is being left.

#include <utility>

namespace vb {

template <class Undo>
class ScopeExit {
 public:
  explicit ScopeExit(Undo undo) : undo_(std::move(undo)) {}
  ~ScopeExit() { Now(); }
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;

  // Runs the undo now, once.
  void Now() {
    if (!pending_) return;
    pending_ = false;
    undo_();
  }

 private:
  Undo undo_;
  bool pending_ = true;
};

}  // namespace vb
