#pragma once
// The input service's device layer on SDL: it starts SDL's event, controller
// and sensor subsystems, opens the devices, and turns each SDL event into the
// service's own key, mouse, finger, controller and sensor changes. Private to
// the input module and its tests: nothing else sees SDL through Input.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/input/Input.h"

namespace stuntline {

class Input::Backend {
 public:
  /// Start SDL's subsystems for the service (each one that fails is skipped) and open the devices.
  explicit Backend(Input& input);
  /// Close the devices and stop the subsystems started here.
  ~Backend();
  Backend(const Backend&) = delete;
  Backend& operator=(const Backend&) = delete;

  /// SDL's scancode of a key name (the US layout's names); Unknown for none.
  static KeyCode KeyFromName(std::string_view name);
  /// The Android back key.
  static KeyCode BackKey();

  /// Queue an SDL event as if SDL had delivered it; it counts from the next frame.
  void HandleEvent(const SDL_Event& event);
  /// Queue a key or controller button change as an SDL event.
  void QueueKey(KeyCode key, bool down);
  void QueueControllerButton(std::int32_t controller, ControllerButton button, bool down);
  /// Follow the window's size, then apply the queued events and those SDL has waiting.
  void Pump();
  /// Close the controllers and the accelerometer.
  void CloseDevices();

  /// Be told of every SDL event after it is applied; returns an id.
  int AddEventListener(std::function<void(const SDL_Event&)> listener);
  void RemoveEventListener(int id);

 private:
  struct Device {
    SDL_JoystickID id = -1;
    SDL_GameController* controller = nullptr;
  };
  struct Listener {
    int id = 0;
    std::function<void(const SDL_Event&)> call;
  };

  void Apply(const SDL_Event& event);
  Vec2 FingerPosition(const SDL_TouchFingerEvent& e);
  void ControllerAdded(int deviceIndex);
  void ControllerRemoved(SDL_JoystickID id);
  void OpenAccelerometer();
  void UpdateWindowSize();
  void WindowChanged(const SDL_WindowEvent& e);
  void SetAway(std::uint8_t reason, bool away);

  Input& input_;
  std::uint32_t subsystems_ = 0;  // SDL subsystems started here
  std::vector<SDL_Event> queued_;
  std::vector<SDL_Event> applying_;
  std::vector<Device> devices_;
  SDL_Sensor* accelerometer_ = nullptr;
  std::uint32_t windowId_ = 0;
  // Why the app is away (in the background, minimised, out of focus); it is
  // paused while any of them holds.
  std::uint8_t away_ = 0;
  std::vector<Listener> listeners_;
  int nextListenerId_ = 1;
};

}  // namespace stuntline
