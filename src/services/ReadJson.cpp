#include "services/ReadJson.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace stuntline {

Ref<ReadJson> ReadJson::Instance;

void ReadJson::Awake() {
  // Only the first copy survives scene loads; its check runs at creation so a
  // scene started directly from the command line keeps it too.
  const auto copies = engine().FindObjectsOfType<ReadJson>(true);
  const bool first = std::none_of(copies.begin(), copies.end(), [this](const ReadJson* r) { return r != this; });
  if (first) engine().DontDestroyOnLoad(object());
}

// The feed and its picture cache come with the cross-promotion service; until
// a feed has been read there is nothing to show or open.
void ReadJson::ShowOfflineAds(UiImage*) {}

void ReadJson::ClickonDownloadButton() {}

void ReadJson::Start() {
  if (!Instance) Instance = Ref<ReadJson>(this);
}

}  // namespace stuntline
