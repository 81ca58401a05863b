/*
 * Keeps one sorted vector of raw pointers for each kind of component and owns none of them.
 * Inserting reads the serials of objects already listed, so a component must be removed before it
 * or its object is destroyed. Components join as they are enabled; AddLive catches up with those
 * enabled before the renderer was there.
 */
#include "platform/render/RenderList.h"

#include <algorithm>
#include <cstdint>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"

namespace stuntline {

namespace {

// Keeps the list in its objects' creation order; an entry is there once.
template <class T>
void Insert(std::vector<T*>& list, T* entry) {
  // AddLive may meet a component that has already joined by itself.
  if (std::find(list.begin(), list.end(), entry) != list.end()) return;
  const std::uint64_t serial = entry->object().serial();
  // Finds the first later object: serial 8 goes into 3, 7, 9 just before the 9. Components of one
  // object share a serial and stay in the order they were added.
  list.insert(std::upper_bound(list.begin(), list.end(), serial,
                               [](std::uint64_t s, const T* e) { return s < e->object().serial(); }),
              entry);
}

template <class T>
void AddEnabled(RenderList& list, const Engine& engine) {
  for (T* c : engine.FindObjectsOfType<T>())
    if (c->enabled()) list.Add(*c);
}

}  // namespace

void RenderList::Add(MeshRenderer& renderer) { Insert(renderers_, &renderer); }
// Erasing a component that is not listed does nothing, so callers need not check first.
void RenderList::Remove(MeshRenderer& renderer) { std::erase(renderers_, &renderer); }
void RenderList::Add(Camera& camera) { Insert(cameras_, &camera); }
void RenderList::Remove(Camera& camera) { std::erase(cameras_, &camera); }
void RenderList::Add(Light& light) { Insert(lights_, &light); }
void RenderList::Remove(Light& light) { std::erase(lights_, &light); }
void RenderList::Add(RenderSettings& settings) { Insert(settings_, &settings); }
void RenderList::Remove(RenderSettings& settings) { std::erase(settings_, &settings); }
void RenderList::Add(ParticleSystem& system) { Insert(particleSystems_, &system); }
void RenderList::Remove(ParticleSystem& system) { std::erase(particleSystems_, &system); }

RenderList* RenderList::Of(const Engine& engine) {
  Renderer* renderer = engine.Service<Renderer>();
  return renderer ? &renderer->renderList() : nullptr;
}

void RenderList::AddLive(const Engine& engine) {
  AddEnabled<MeshRenderer>(*this, engine);
  AddEnabled<Camera>(*this, engine);
  AddEnabled<Light>(*this, engine);
  AddEnabled<RenderSettings>(*this, engine);
  AddEnabled<ParticleSystem>(*this, engine);
}

}  // namespace stuntline
