// How Win32Files opens a file to read it, apart from files.h so that its
// users need not see windows.h (which renames CopyFile).
#pragma once

#include <string>

#include "platform/win32/handle_types.h"

namespace qs::win32 {

// Others may read, write, rename and delete the file meanwhile: a sync tool
// replacing it must not fail because the program is reading it.
unique_file OpenToRead(const std::wstring& path);

}  // namespace qs::win32
