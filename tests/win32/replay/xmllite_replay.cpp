// xmllite_replay: feeds the settings fuzzer's inputs to the exe's own
// reader, XmlLite, which the fuzzer (built with clang on Linux) never
// reaches. Every input must give what fuzz/settings_document_check.h asks
// of any reader, without a crash and within a time limit per input.
//
//   xmllite_replay.exe [--limit-ms=N] [--if-present=DIR]... DIR...
//
// Each DIR's files are inputs (not its subfolders). A DIR given plainly must
// hold at least one; --if-present names one that may be missing (the
// fuzzer's finds of this run). Prints the counts; on a failure, the input
// and what went wrong. Exit codes: 0 all held, 1 an input misbehaved,
// 2 bad usage or an empty corpus, 4 a crash, 5 a hang.
#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <exception>
#include <string>
#include <thread>
#include <vector>

#include "fuzz/settings_document_check.h"
#include "platform/win32/handle_types.h"
#include "platform/win32/text_convert.h"
#include "platform/win32/xmllite_reader.h"

namespace {

using qs::win32::WideToUtf8;

struct Replay {
  std::vector<std::wstring> inputs;
  std::atomic<std::size_t> current{0};
  std::atomic<ULONGLONG> startedAt{0};  // 0 between inputs
};

Replay* g_replay = nullptr;

std::string CurrentInput() {
  const std::size_t i = g_replay->current;
  return i < g_replay->inputs.size() ? WideToUtf8(g_replay->inputs[i]) : std::string("?");
}

// Reports and ends the process at once: nothing of the crashed state runs.
[[noreturn]] void Die(int code, const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
  ::TerminateProcess(::GetCurrentProcess(), static_cast<UINT>(code));
  std::abort();
}

// A library's failed assertion ends in abort(), which raises SIGABRT.
void OnAbort(int) { Die(4, "CRASH (abort) on " + CurrentInput()); }

LONG WINAPI OnCrash(EXCEPTION_POINTERS* info) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%08lX",
                static_cast<unsigned long>(info->ExceptionRecord->ExceptionCode));
  Die(4, "CRASH (exception " + std::string(code) + ") on " + CurrentInput());
}

void Watchdog(ULONGLONG limitMs, const std::atomic<bool>& done) {
  while (!done) {
    const ULONGLONG started = g_replay->startedAt;
    if (started != 0 && ::GetTickCount64() - started > limitMs) {
      Die(5, "HANG: more than " + std::to_string(limitMs) + " ms on " + CurrentInput());
    }
    ::Sleep(50);
  }
}

// The files of a folder, sorted, so that runs report alike.
std::vector<std::wstring> FilesIn(const std::wstring& folder) {
  std::vector<std::wstring> files;
  WIN32_FIND_DATAW found{};
  const qs::win32::unique_find search(::FindFirstFileW((folder + L"\\*").c_str(), &found));
  if (!search) return files;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
      files.push_back(folder + L"\\" + found.cFileName);
    }
  } while (::FindNextFileW(search.get(), &found));
  std::sort(files.begin(), files.end());
  return files;
}

bool ReadFileBytes(const std::wstring& path, std::string& bytes) {
  const qs::win32::unique_file file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ,
                                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                                  nullptr));
  if (!file) return false;
  bytes.clear();
  char chunk[64 * 1024];
  DWORD got = 0;
  while (::ReadFile(file.get(), chunk, sizeof chunk, &got, nullptr) && got > 0) {
    bytes.append(chunk, got);
  }
  return true;
}

}  // namespace

int main() {
  int count = 0;
  const qs::win32::unique_local<LPWSTR> args(::CommandLineToArgvW(::GetCommandLineW(), &count));
  Replay replay;
  g_replay = &replay;
  ULONGLONG limitMs = 10000;
  for (int i = 1; args && i < count; ++i) {
    const std::wstring arg = args.get()[i];
    const std::wstring limitFlag = L"--limit-ms=";
    const std::wstring optionalFlag = L"--if-present=";
    if (arg.rfind(limitFlag, 0) == 0) {
      limitMs = std::stoull(arg.substr(limitFlag.size()));
      continue;
    }
    const bool optional = arg.rfind(optionalFlag, 0) == 0;
    const std::wstring folder = optional ? arg.substr(optionalFlag.size()) : arg;
    const std::vector<std::wstring> files = FilesIn(folder);
    if (files.empty() && !optional) {
      std::fprintf(stderr, "no inputs in %s\n", WideToUtf8(folder).c_str());
      return 2;
    }
    std::printf("%zu inputs from %s\n", files.size(), WideToUtf8(folder).c_str());
    replay.inputs.insert(replay.inputs.end(), files.begin(), files.end());
  }
  if (replay.inputs.empty()) {
    std::fprintf(stderr, "usage: xmllite_replay [--limit-ms=N] [--if-present=DIR]... DIR...\n");
    return 2;
  }
  std::fflush(stdout);

  ::SetUnhandledExceptionFilter(OnCrash);
  std::signal(SIGABRT, OnAbort);
  std::atomic<bool> done{false};
  std::thread watchdog(Watchdog, limitMs, std::cref(done));
  qs::win32::XmlLiteReader reader;
  int failures = 0;
  std::string bytes;
  for (std::size_t i = 0; i < replay.inputs.size(); ++i) {
    replay.current = i;
    if (!ReadFileBytes(replay.inputs[i], bytes)) {
      std::fprintf(stderr, "cannot read %s\n", CurrentInput().c_str());
      ++failures;
      continue;
    }
    // Named before it runs: a library may end the process without a trace
    // (Wine's failed assertions exit at once), and then the last name tells.
    std::printf("%s\n", CurrentInput().c_str());
    std::fflush(stdout);
    replay.startedAt = ::GetTickCount64();
    std::string problem;
    try {
      problem = qs::fuzz::CheckSettingsDocument(reader, bytes);
    } catch (const std::exception& e) {
      problem = std::string("exception: ") + e.what();
    }
    replay.startedAt = 0;
    if (!problem.empty()) {
      std::fprintf(stderr, "FAILED %s: %s\n", CurrentInput().c_str(), problem.c_str());
      ++failures;
    }
  }
  done = true;
  watchdog.join();
  std::printf("%zu inputs replayed through XmlLite, %d misbehaved\n", replay.inputs.size(),
              failures);
  return failures ? 1 : 0;
}
