#include "level/SavePoint.h"

#include "bike/BikeController.h"
#include "level/ObjectNumber.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/store/Preferences.h"
#include "state/PrefKeys.h"

namespace stuntline {

void SavePoint::Awake() {
  const Preferences* prefs = engine().Service<Preferences>();
  const int stored = prefs ? prefs->GetInt(PrefKeys::kSavePoint, 0) : 0;
  const auto number = ObjectNumber::Of(object());
  if (!number || *number != stored) return;
  // A course with no matching checkpoint still gets its bike: the rider input makes one.
  if (Object* bike = engine().Instantiate(Player, object().position(), object().rotation()))
    pl = Ref<Object>(bike);
}

void SavePoint::OnTriggerEnter(Collider& other) {
  if (other.object().tag() != "Wheel" || BikeController::crash) return;
  const auto number = ObjectNumber::Of(object());
  if (!number) return;
  if (Object* flag = object().GetChild(0))
    if (Animator* wave = flag->GetComponent<Animator>()) wave->SetEnabled(true);
  if (Preferences* prefs = engine().Service<Preferences>()) prefs->SetInt(PrefKeys::kSavePoint, *number);
}

}  // namespace stuntline
