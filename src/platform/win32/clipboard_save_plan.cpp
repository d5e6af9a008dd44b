#include "platform/win32/clipboard_save_plan.h"

#include <algorithm>

namespace qs::win32 {
namespace {

bool IsDib(UINT id) { return id == CF_DIB || id == CF_DIBV5; }

// Handles of a picture that a kept DIB or metafile shows as well.
bool IsPictureHandle(UINT id) {
  return id == CF_PALETTE || id == CF_METAFILEPICT || id == CF_DSPBITMAP ||
         id == CF_DSPMETAFILEPICT || id == CF_DSPENHMETAFILE;
}

// Formats whose data is no block of bytes, or that only the owner can draw.
bool IsOwnerOnly(UINT id) {
  return id == CF_OWNERDISPLAY || (id >= CF_PRIVATEFIRST && id <= CF_PRIVATELAST) ||
         (id >= CF_GDIOBJFIRST && id <= CF_GDIOBJLAST);
}

// OLE's note of the object that placed the contents: it points at that
// object, which is gone once the clipboard has been emptied, and OLE reads
// the plain formats without it.
bool IsOleBookkeeping(const std::string& name) {
  return name == "DataObject" || name == "Ole Private Data";
}

}  // namespace

std::optional<std::vector<PlannedFormat>> PlanClipboardSave(std::span<const ListedFormat> listed) {
  const auto isListed = [&](UINT id) {
    return std::any_of(listed.begin(), listed.end(), [id](const ListedFormat& f) { return f.id == id; });
  };
  // The system makes CF_TEXT and CF_OEMTEXT from CF_UNICODETEXT and CF_LOCALE
  // exactly, so Unicode text alone comes back whole. The DIBs convert into
  // each other with other headers, so the one placed (listed first) is kept.
  const bool unicode = isListed(CF_UNICODETEXT);
  const auto firstDib = std::find_if(listed.begin(), listed.end(),
                                     [](const ListedFormat& f) { return IsDib(f.id); });
  const UINT dib = firstDib == listed.end() ? 0 : firstDib->id;

  std::vector<PlannedFormat> plan;
  bool picture = false;
  bool contents = false;
  bool pictureDropped = false;
  bool ownerOnlyDropped = false;
  for (const ListedFormat& f : listed) {
    if ((f.id == CF_TEXT || f.id == CF_OEMTEXT) && unicode) continue;
    if (IsDib(f.id) && f.id != dib) continue;
    if (f.id == CF_BITMAP) {
      if (dib == 0) {
        plan.push_back({f, SaveAs::DibOfBitmap});
        picture = contents = true;
      }
      continue;
    }
    if (IsPictureHandle(f.id)) {
      pictureDropped = true;
      continue;
    }
    if (IsOwnerOnly(f.id)) {
      ownerOnlyDropped = true;
      continue;
    }
    if (IsOleBookkeeping(f.name)) continue;
    const SaveAs how = f.id == CF_ENHMETAFILE ? SaveAs::Metafile : SaveAs::Block;
    plan.push_back({f, how});
    if (IsDib(f.id) || f.id == CF_ENHMETAFILE) picture = true;
    if (f.id != CF_LOCALE) contents = true;
  }
  if ((pictureDropped && !picture) || (ownerOnlyDropped && !contents)) return std::nullopt;
  return plan;
}

}  // namespace qs::win32
