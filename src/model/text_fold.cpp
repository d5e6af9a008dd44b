#include "model/text_fold.h"

namespace qs {

void AppendFolded(std::string& out, std::string_view cp1251) {
  const std::size_t start = out.size();
  out.resize(start + cp1251.size());
  for (std::size_t i = 0; i < cp1251.size(); ++i) out[start + i] = FoldedByte(cp1251[i]);
}

}  // namespace qs
