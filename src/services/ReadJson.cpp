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

void ReadJson::Start() {
  if (!Instance) Instance = Ref<ReadJson>(this);
}

}  // namespace stuntline
