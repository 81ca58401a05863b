#pragma once
// The game's one modal message: a text and an OK button, or an OK and a Close
// button. The caller gives the texts and what OK does; OK does nothing more
// (every caller's action ends by closing the panel). One panel lives for the
// whole run; a further copy (its scene loaded again) removes itself.
//
// The panel's objects by child index from its root:
//   0 the dialog (its active flag is the shown state), 0/0 the box,
//   0/0/0 the message label, 0/0/1 the OK button with its caption as child 0,
//   0/0/2 the Close button with its caption as child 0.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"

namespace stuntline {

class Object;

class MessagePanel : public Behaviour {
 public:
  static Ref<MessagePanel> Instance;  // the running panel, set at its set-up

  /// One message as it was shown, for the run's report.
  struct Shown {
    std::string message;
    std::string okayText;
    std::string closeText;  // empty for the one-button form
    int buttons = 1;
    double unscaledTime = 0;
  };
  /// Every message shown since the app started, in order.
  static std::vector<Shown> shownMessages;

  void Awake() override;
  void Start() override;

  /// One button: OK at the bottom centre of the box, running OkayMethod.
  void Show(const std::string& Message, const std::string& OkayText, std::function<void()> OkayMethod);
  /// Two buttons: OK at the bottom left running OkayMethod, Close at the bottom right.
  void Show(const std::string& Message, const std::string& OkayText, const std::string& CloseText,
            std::function<void()> OkayMethod);
  /// Activate the panel's root object.
  void Show();
  /// Hide the dialog and set the time scale to 1.
  void Close();
  /// True while the dialog is shown.
  bool Active() const;

 private:
  struct Parts;
  // The hierarchy's objects, or false (logged once) when the scene lacks one.
  bool Find(Parts& parts);
  // CloseText null: the one-button form.
  void Present(Parts& parts, const std::string& Message, const std::string& OkayText, const std::string* CloseText,
               std::function<void()> OkayMethod);

  bool duplicate_ = false;
  bool reported_ = false;
};

}  // namespace stuntline
