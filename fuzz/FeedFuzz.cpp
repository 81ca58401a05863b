// The promotion feed's document: whatever a service sends is read or refused
// whole, and a document that is read keeps within the reader's caps.
#include <cstdlib>

#include "FuzzEngine.h"
#include "services/FeedDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  using namespace stuntline;
  std::string error;
  const auto doc = FeedDocument::Parse(FuzzText(data, size), error);
  if (!doc) return 0;
  if (doc->apps.size() > FeedDocument::kMaxApps || doc->moreAppLinks.size() > FeedDocument::kMaxMoreLinks ||
      (!doc->usable() && !doc->apps.empty()))
    std::abort();
  for (const FeedDocument::App& app : doc->apps)
    if (app.picture.empty() || app.icon.empty() || app.banner.empty() ||
        app.picture.find(' ') != std::string::npos || app.banner.find(' ') != std::string::npos)
      std::abort();
  return 0;
}
