// Holds the clipboard open from another thread while it lives. With a
// window, as programs do: Wine lets two threads open the clipboard when
// neither names one.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <thread>

#include "platform/win32/handle_types.h"
#include "win32/test_environment.h"

namespace qs::win32::test {

class ClipboardHolder {
 public:
  ClipboardHolder() {
    holder_ = std::thread([this] {
      const ProbeWindow window;
      const bool ok = ::OpenClipboard(window.hwnd()) != FALSE;
      ::SetEvent(opened_.get());
      if (!ok) return;
      ::WaitForSingleObject(release_.get(), 10000);
      ::CloseClipboard();
    });
    EXPECT_EQ(::WaitForSingleObject(opened_.get(), 10000), WAIT_OBJECT_0);
  }
  ~ClipboardHolder() {
    ::SetEvent(release_.get());
    holder_.join();
  }
  ClipboardHolder(const ClipboardHolder&) = delete;
  ClipboardHolder& operator=(const ClipboardHolder&) = delete;

 private:
  const unique_kernel_handle opened_{::CreateEventW(nullptr, TRUE, FALSE, nullptr)};
  const unique_kernel_handle release_{::CreateEventW(nullptr, TRUE, FALSE, nullptr)};
  std::thread holder_;
};

}  // namespace qs::win32::test
