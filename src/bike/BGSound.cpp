#include "bike/BGSound.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/store/Preferences.h"
#include "state/PrefKeys.h"

namespace stuntline {

void BGSound::Start() {
  // A missing "Music" reads as on, as the home menu's toggle shows it on a
  // first start; reading it as off would leave every course silent until the
  // player toggled music twice.
  const Preferences* prefs = engine().Service<Preferences>();
  if (prefs && prefs->GetInt(PrefKeys::kMusic, 1) != 1) return;
  if (AudioSource* music = object().GetComponent<AudioSource>()) music->Play();
}

}  // namespace stuntline
