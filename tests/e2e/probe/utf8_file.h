// The probe tools' input: a whole UTF-8 file as UTF-16; empty when it
// cannot be read.
#pragma once

#include <windows.h>

#include <cstdio>
#include <string>

inline std::wstring ReadUtf8File(const wchar_t* path) {
  FILE* file = _wfopen(path, L"rb");
  if (!file) return {};
  std::string bytes;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
    bytes.append(buffer, n);
  }
  std::fclose(file);
  if (bytes.empty()) return {};
  const int size = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()),
                                       nullptr, 0);
  std::wstring text(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), size);
  return text;
}
