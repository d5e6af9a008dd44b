// What the main window's lifecycle asks of the search window. The default
// does nothing (no search window yet, or a test).
#pragma once

#include "platform/handles.h"

namespace qs {

class SearchWindowHook {
 public:
  virtual ~SearchWindowHook() = default;
  // The search hotkey: the window opens at the point.
  virtual void Open(ScreenPoint) {}
  virtual bool IsOpen() const { return false; }
  // Closes the window without a pick.
  virtual void Close() {}
  // The search index changed (a load, a captured clipboard text).
  virtual void IndexChanged() {}
};

}  // namespace qs
