// What the main window's lifecycle tells the settings window: when to show
// the model again. The default does nothing (no settings window yet, or a
// test).
#pragma once

namespace qs {

class SettingsViewHook {
 public:
  virtual ~SettingsViewHook() = default;
  virtual void ModelReloaded() {}
  virtual void ResetCommandStates() {}  // ListView1Click with no row selected
  virtual void FocusHotkeyField() {}
  virtual void FocusSearchHotkeyField() {}
};

}  // namespace qs
