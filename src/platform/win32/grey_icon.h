// The tray icon's look while abbreviations are paused: the same picture in
// greys, lighter, as a disabled control is drawn.
#pragma once

#include <windows.h>

#include "platform/win32/handle_types.h"

namespace qs::win32 {

// None when the icon's pictures cannot be read (a monochrome icon).
unique_hicon GreyedCopy(HICON icon);

}  // namespace qs::win32
