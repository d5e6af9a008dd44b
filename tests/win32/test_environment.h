// What the adapter tests share: where the fixtures are, a scratch folder,
// a window of their own, a modal-loop helper and a check of a window's layout.
#pragma once

#include <windows.h>

#include <functional>
#include <vector>
#include <string>

namespace qs::win32::test {

// UTF-8 path of tests/fixtures, with no trailing separator.
const std::string& FixturesDir();

// A fresh folder under %TEMP%, removed with its contents at the end.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::wstring& wide() const { return path_; }
  std::string utf8() const;
  // UTF-8 path of a file in the folder.
  std::string File(const std::wstring& name) const;
  // Names of the files the folder holds.
  std::vector<std::wstring> List() const;

 private:
  std::wstring path_;
};

// A hidden top-level window that records the WM_CHAR it receives.
class ProbeWindow {
 public:
  ProbeWindow();
  ~ProbeWindow();
  ProbeWindow(const ProbeWindow&) = delete;
  ProbeWindow& operator=(const ProbeWindow&) = delete;
  HWND hwnd() const { return hwnd_; }
  std::wstring chars;

 private:
  static LRESULT CALLBACK Proc(HWND, UINT, WPARAM, LPARAM);
  HWND hwnd_ = nullptr;
};

// The text of a list view's cell (at most 255 characters).
std::wstring CellText(HWND list, int row, int column);

// Checks every control of the window as laid out now: inside its client
// area, at least as wide as its text at its font, and clear of the others.
// `where` names the case in the failures.
void ExpectEveryTextWhole(HWND window, const std::string& where);

// Runs `act` from a thread timer once a visible dialog of this thread is up,
// while `show` (which opens the dialog modally) is running.
void WhenDialogShown(const std::function<void(HWND dialog)>& act, const std::function<void()>& show);

}  // namespace qs::win32::test
