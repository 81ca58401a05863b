#pragma once
// The course benchmarks' engine: every game class and the services a headless
// run has, over the shipped assets, an off-screen renderer for the benchmarks
// that draw, and a millisecond clock.
#include <chrono>
#include <memory>
#include <vector>

#include "app/GameClasses.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Renderer.h"
#include "platform/store/Preferences.h"
#include "platform/ui/UiSystem.h"

namespace stuntline::bench {

using Clock = std::chrono::steady_clock;

inline double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

/// A headless game engine with a fresh in-memory store; null without the project settings.
inline std::unique_ptr<Engine> GameEngine() {
  SetLogVerbose(false);
  auto settings = ProjectSettings::Load(STUNTLINE_ASSET_DIR);
  if (!settings) return nullptr;
  ResetGameStatics();
  auto engine = std::make_unique<Engine>(std::move(*settings));
  RegisterGameClasses(*engine);
  engine->AddService<Preferences>(Preferences::InMemory());
  engine->AddService<Input>(InputConfig{.headless = true, .openDevices = false});
  engine->AddService<UiSystem>();
  engine->AddService<PhysicsWorld>();
  engine->AddService<AudioSystem>(AudioConfig{.headless = true});
  return engine;
}

/// An off-screen renderer drawing the scene and its UI, as a headless run's picture; null without a GL context.
inline Renderer* AddOffscreenRenderer(Engine& engine) {
  RendererConfig config;
  config.headless = true;
  Renderer& renderer = engine.AddService<Renderer>(config);
  if (!renderer.ready()) return nullptr;
  UiSystem* ui = engine.Service<UiSystem>();
  renderer.SetScreenQuadSource([ui](std::vector<ScreenQuad>& quads) { ui->BuildQuads(quads); });
  return &renderer;
}

}  // namespace stuntline::bench
