// The name data files built into the program (cmake/embed_file.cmake).
#pragma once

#include <cstddef>
#include <string_view>

namespace qs::embedded {

extern const unsigned char kNameRulesJson[];
extern const std::size_t kNameRulesJsonSize;
extern const unsigned char kNameGenderJson[];
extern const std::size_t kNameGenderJsonSize;

inline std::string_view NameRulesJson() {
  return {reinterpret_cast<const char*>(kNameRulesJson), kNameRulesJsonSize};
}
inline std::string_view NameGenderJson() {
  return {reinterpret_cast<const char*>(kNameGenderJson), kNameGenderJsonSize};
}

}  // namespace qs::embedded
