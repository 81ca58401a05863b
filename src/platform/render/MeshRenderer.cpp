/*
 * Keeps the component in the engine's RenderList while it is enabled, and finds the object's
 * MeshFilter on demand.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/Object.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/RenderList.h"

namespace stuntline {

const MeshFilter* MeshRenderer::filter() const {
  const MeshFilter* found = filter_.Get();
  // A miss is not remembered: the next call searches again, so a later MeshFilter is found.
  if (!found) {
    found = object().GetComponent<MeshFilter>();
    filter_ = found;
  }
  return found;
}

void MeshRenderer::OnEnable() {
  if (RenderList* list = RenderList::Of(engine())) list->Add(*this);
}

void MeshRenderer::OnDisable() {
  if (RenderList* list = RenderList::Of(engine())) list->Remove(*this);
}

}  // namespace stuntline
