// The owners of the system resources the Win32 layer holds.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include "platform/win32/unique_handle.h"

namespace qs::win32 {

// Kernel objects whose "none" is NULL (mutexes, events, threads).
struct KernelHandleCloser {
  static HANDLE invalid() noexcept { return nullptr; }
  static void close(HANDLE h) noexcept { ::CloseHandle(h); }
};
using unique_kernel_handle = unique_handle<HANDLE, KernelHandleCloser>;

// CreateFileW says "none" with INVALID_HANDLE_VALUE instead.
struct FileHandleCloser {
  static HANDLE invalid() noexcept { return INVALID_HANDLE_VALUE; }
  static void close(HANDLE h) noexcept { ::CloseHandle(h); }
};
using unique_file = unique_handle<HANDLE, FileHandleCloser>;

// A FindFirstFileW search, which also says "none" with INVALID_HANDLE_VALUE.
struct FindCloser {
  static HANDLE invalid() noexcept { return INVALID_HANDLE_VALUE; }
  static void close(HANDLE h) noexcept { ::FindClose(h); }
};
using unique_find = unique_handle<HANDLE, FindCloser>;

struct RegKeyCloser {
  static HKEY invalid() noexcept { return nullptr; }
  static void close(HKEY k) noexcept { ::RegCloseKey(k); }
};
using unique_hkey = unique_handle<HKEY, RegKeyCloser>;

// Holds a GlobalLock; the memory itself stays with its owner.
struct GlobalUnlocker {
  static HGLOBAL invalid() noexcept { return nullptr; }
  static void close(HGLOBAL g) noexcept { ::GlobalUnlock(g); }
};
using unique_global_lock = unique_handle<HGLOBAL, GlobalUnlocker>;

// Memory not yet handed over (to SetClipboardData, say).
struct GlobalFreer {
  static HGLOBAL invalid() noexcept { return nullptr; }
  static void close(HGLOBAL g) noexcept { ::GlobalFree(g); }
};
using unique_hglobal = unique_handle<HGLOBAL, GlobalFreer>;

// An array the system allocated with LocalAlloc for the caller
// (CommandLineToArgvW, say).
template <typename T>
struct LocalFreer {
  static T* invalid() noexcept { return nullptr; }
  static void close(T* p) noexcept { ::LocalFree(p); }
};
template <typename T>
using unique_local = unique_handle<T*, LocalFreer<T>>;

// The clipboard is opened for the thread, not for a value: true while open.
struct ClipboardCloser {
  static bool invalid() noexcept { return false; }
  static void close(bool) noexcept { ::CloseClipboard(); }
};
using unique_open_clipboard = unique_handle<bool, ClipboardCloser>;

struct MenuDestroyer {
  static HMENU invalid() noexcept { return nullptr; }
  static void close(HMENU m) noexcept { ::DestroyMenu(m); }
};
using unique_hmenu = unique_handle<HMENU, MenuDestroyer>;

struct IconDestroyer {
  static HICON invalid() noexcept { return nullptr; }
  static void close(HICON i) noexcept { ::DestroyIcon(i); }
};
using unique_hicon = unique_handle<HICON, IconDestroyer>;

// A window procedure releases its handle on WM_NCDESTROY, so that a window
// the system already destroyed is not destroyed twice.
struct WindowDestroyer {
  static HWND invalid() noexcept { return nullptr; }
  static void close(HWND window) noexcept { ::DestroyWindow(window); }
};
using unique_hwnd = unique_handle<HWND, WindowDestroyer>;

// Fonts, bitmaps and the other objects of CreateFont, CreateDIBSection...
template <typename T>
struct GdiObjectDeleter {
  static T invalid() noexcept { return nullptr; }
  static void close(T object) noexcept { ::DeleteObject(object); }
};
using unique_hfont = unique_handle<HFONT, GdiObjectDeleter<HFONT>>;
using unique_hbitmap = unique_handle<HBITMAP, GdiObjectDeleter<HBITMAP>>;

// A memory device context of CreateCompatibleDC.
struct DcDeleter {
  static HDC invalid() noexcept { return nullptr; }
  static void close(HDC dc) noexcept { ::DeleteDC(dc); }
};
using unique_hdc = unique_handle<HDC, DcDeleter>;

// A window's device context of GetDC (the screen's, for no window): it goes
// back to the window it came from, so the owner keeps both.
class unique_window_dc {
 public:
  explicit unique_window_dc(HWND window) noexcept : window_(window), dc_(::GetDC(window)) {}
  ~unique_window_dc() {
    if (dc_) ::ReleaseDC(window_, dc_);
  }
  unique_window_dc(const unique_window_dc&) = delete;
  unique_window_dc& operator=(const unique_window_dc&) = delete;

  HDC get() const noexcept { return dc_; }
  explicit operator bool() const noexcept { return dc_ != nullptr; }

 private:
  HWND window_;
  HDC dc_;
};

// The painting of one WM_PAINT, from BeginPaint to EndPaint.
class unique_paint_dc {
 public:
  explicit unique_paint_dc(HWND window) noexcept
      : window_(window), dc_(::BeginPaint(window, &paint_)) {}
  ~unique_paint_dc() { ::EndPaint(window_, &paint_); }
  unique_paint_dc(const unique_paint_dc&) = delete;
  unique_paint_dc& operator=(const unique_paint_dc&) = delete;

  HDC get() const noexcept { return dc_; }

 private:
  HWND window_;
  PAINTSTRUCT paint_{};
  HDC dc_;
};

struct ImageListDestroyer {
  static HIMAGELIST invalid() noexcept { return nullptr; }
  static void close(HIMAGELIST list) noexcept { ::ImageList_Destroy(list); }
};
using unique_himagelist = unique_handle<HIMAGELIST, ImageListDestroyer>;

// A hook of SetWindowsHookExW.
struct HookRemover {
  static HHOOK invalid() noexcept { return nullptr; }
  static void close(HHOOK hook) noexcept { ::UnhookWindowsHookEx(hook); }
};
using unique_hhook = unique_handle<HHOOK, HookRemover>;

template <typename Interface>
struct ComReleaser {
  static Interface* invalid() noexcept { return nullptr; }
  static void close(Interface* p) noexcept { p->Release(); }
};
template <typename Interface>
using com_ptr = unique_handle<Interface*, ComReleaser<Interface>>;

// A string a COM method allocated for the caller (IShellItem's display name).
struct CoTaskMemFreer {
  static wchar_t* invalid() noexcept { return nullptr; }
  static void close(wchar_t* p) noexcept { ::CoTaskMemFree(p); }
};
using unique_cotaskmem_string = unique_handle<wchar_t*, CoTaskMemFreer>;

// COM is initialized for the thread, not for a value: true while it is this
// owner's to uninitialize.
struct ComUninitializer {
  static bool invalid() noexcept { return false; }
  static void close(bool) noexcept { ::CoUninitialize(); }
};
using unique_com_init = unique_handle<bool, ComUninitializer>;

}  // namespace qs::win32
