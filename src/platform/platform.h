// All the services the core reaches the operating system through.
#pragma once

#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/foreground.h"
#include "platform/hotkey_port.h"
#include "platform/keyboard_hook.h"
#include "platform/keyboard_layout.h"
#include "platform/main_window_port.h"
#include "platform/popup_menu.h"
#include "platform/registry.h"
#include "platform/shared_folder.h"
#include "platform/timers.h"
#include "platform/tray.h"
#include "platform/typing.h"
#include "platform/xml_reader.h"

namespace qs {

struct Platform {
  MainWindowPort& window;
  TrayPort& tray;
  PopupMenuPort& menus;
  TimerPort& timers;
  FilePort& files;
  RegistryPort& registry;
  DialogPort& dialogs;
  XmlReaderPort& xml;
  HotkeyPort& hotkey;
  ForegroundPort& foreground;
  TypingPort& typing;
  KeyboardLayoutPort& layout;
  ClipboardPort& clipboard;
  ClockPort& clock;
  KeyboardHookPort& keyboardHook;
  SharedFolderPort& sharedFolder;
};

}  // namespace qs
