/*
 * Lists the component with its engine's renderer only while enabled; without a renderer both calls
 * do nothing.
 */
#include "platform/render/RenderSettings.h"

#include "platform/render/RenderList.h"

namespace stuntline {

void RenderSettings::OnEnable() {
  if (RenderList* list = RenderList::Of(engine())) list->Add(*this);
}

void RenderSettings::OnDisable() {
  if (RenderList* list = RenderList::Of(engine())) list->Remove(*this);
}

}  // namespace stuntline
