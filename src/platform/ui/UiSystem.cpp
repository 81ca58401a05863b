/*
 * Lays out the canvases, finds what lies under a pointer, and passes presses, drags and releases
 * to controls. Layout walks each outermost canvas through Visit, which places objects, collects
 * hits in drawing order and, if given a list, appends quads. BeginFrame does this first and then
 * routes pointers and keys against the fresh hits; BuildQuads repeats the walk for drawing. Script
 * actions take the same path by injecting pointer events into Input. The hit list is rebuilt by
 * each layout, so a Hit pointer must not be kept across one.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ColorPicker.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/KeyboardShortcut.h"
#include "platform/ui/Selectable.h"

namespace stuntline {

// State handed down the object tree. Visit changes it for an object's children and puts it back
// before returning, so siblings start from the same values. A null quads means the pass only
// measures and collects hits.
struct UiSystem::Walk {
  std::vector<ScreenQuad>* quads = nullptr;
  float dt = 0.0f;
  float scale = 1.0f;
  bool root = true;
  UiRect clip;
  bool clipped = false;
  Selectable* control = nullptr;
  Graphic* controlGraphic = nullptr;
  Selectable* scroller = nullptr;
};

// The parameter has been moved from by the time fonts_ is built, so the font names are read from
// config_, which is declared, and therefore initialised, before fonts_.
UiSystem::UiSystem(UiConfig config) : config_(std::move(config)), fonts_(config_.font, config_.boldFont) {
  hits_.reserve(256);
  pointers_.reserve(8);
}

UiSystem::~UiSystem() = default;

void UiSystem::Attach(Engine& engine) {
  engine_ = &engine;
  fonts_.SetAssetFinder([&engine](std::string_view name) { return engine.settings().FindAsset(name); });
  // Picks up canvases that were enabled before the service was attached; AddCanvas ignores one
  // that is already listed.
  for (Canvas* c : engine.FindObjectsOfType<Canvas>())
    if (c->isActiveAndEnabled()) AddCanvas(*c);
  for (KeyboardShortcut* k : engine.FindObjectsOfType<KeyboardShortcut>())
    if (k->isActiveAndEnabled()) AddShortcut(*k);
}

void UiSystem::AddCanvas(Canvas& canvas) {
  if (canvas.listed_) return;
  // The number decides ties between equal sorting orders. A canvas removed and added again gets a
  // new one, and so moves behind its equals in the list and draws over them.
  canvas.order_ = nextCanvasOrder_++;
  canvas.listed_ = true;
  canvas.listIndex_ = canvases_.size();
  canvases_.push_back(&canvas);
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
  // The last one takes its place; the list is sorted before each use.
  if (!canvas.listed_) return;
  // Also right when the canvas is itself the last entry: it is written over itself and then
  // popped.
  Canvas* last = canvases_.back();
  canvases_[canvas.listIndex_] = last;
  last->listIndex_ = canvas.listIndex_;
  canvases_.pop_back();
  canvas.listed_ = false;
}

void UiSystem::AddShortcut(KeyboardShortcut& shortcut) {
  // A shortcut entered twice would have its keys routed twice in a frame.
  if (std::find(shortcuts_.begin(), shortcuts_.end(), &shortcut) == shortcuts_.end()) shortcuts_.push_back(&shortcut);
}

void UiSystem::RemoveShortcut(KeyboardShortcut& shortcut) {
  // Emptied, not erased: a button's handler may hide another shortcut while keys are routed.
  std::replace(shortcuts_.begin(), shortcuts_.end(), &shortcut, static_cast<KeyboardShortcut*>(nullptr));
}

Vec2 UiSystem::screenSize() const {
  if (screenOverride_) return *screenOverride_;
  if (engine_)
    if (const Input* input = engine_->Service<Input>()) {
      const Vec2 size = input->windowSize();
      if (size.x > 0.0f && size.y > 0.0f) return size;
    }
  return Canvas::kReferenceResolution;
}

const UiTextures& UiSystem::textures() {
  // The pictures are made on first use and kept, so later calls return the same textures.
  if (textures_) return *textures_;
  UiTextures t;
  Image hue(1, 256);
  for (int y = 0; y < 256; ++y) hue.SetPixel(0, y, ColorPicker::HsvToRgb({y / 255.0f, 1.0f, 1.0f}));
  Image white(256, 1);
  for (int x = 0; x < 256; ++x) white.SetPixel(x, 0, Color{1, 1, 1, 1.0f - x / 255.0f});
  Image black(1, 256);
  for (int y = 0; y < 256; ++y) black.SetPixel(0, y, Color{0, 0, 0, y / 255.0f});
  Image ring(32, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      // Distance from the pixel's centre to the middle of the 32 pixel picture. Pixel (28, 16) is
      // about 12.5 away and turns white; pixel (16, 16) is about 0.7 away and is left as it was.
      const float d = std::hypot(x + 0.5f - 16.0f, y + 0.5f - 16.0f);
      if (d >= 10.0f && d < 13.5f) ring.SetPixel(x, y, Color{1, 1, 1, 1});
      else if ((d >= 8.5f && d < 10.0f) || (d >= 13.5f && d < 15.0f)) ring.SetPixel(x, y, Color{0.1f, 0.1f, 0.1f, 1});
    }
  t.hueStrip = std::make_shared<Texture>(std::move(hue));
  t.whiteToClear = std::make_shared<Texture>(std::move(white));
  t.clearToBlack = std::make_shared<Texture>(std::move(black));
  t.ring = std::make_shared<Texture>(std::move(ring));
  textures_ = std::move(t);
  return *textures_;
}

void UiSystem::SortCanvases() {
  std::sort(canvases_.begin(), canvases_.end(), [](const Canvas* a, const Canvas* b) {
    // std::sort does not keep equal elements in order, so order_ settles ties and equal canvases
    // cannot swap places between frames.
    return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder : a->order_ < b->order_;
  });
  // RemoveCanvas finds its entry by this index, so it must be renewed after each sort.
  for (std::size_t i = 0; i < canvases_.size(); ++i) canvases_[i]->listIndex_ = i;
}

void UiSystem::Layout(std::vector<ScreenQuad>* quads, float dt) {
  hits_.clear();
  SortCanvases();
  const Vec2 screen = screenSize();
  for (Canvas* canvas : canvases_) {
    if (!canvas->isActiveAndEnabled()) continue;
    Object& root = canvas->object();
    // A canvas inside another canvas is laid out as part of it.
    if (root.parent() && root.parent()->GetComponentInParent<Canvas>()) continue;
    Walk walk;
    walk.quads = quads;
    walk.dt = dt;
    walk.scale = canvas->ScaleFor(screen);
    Visit(root, UiRect{{0.0f, 0.0f}, screen}, walk);
  }
  // Done once, after all canvases have appended their quads, and skipped for passes that draw
  // nothing.
  if (quads) fonts_.atlas().Flush();
}

void UiSystem::Visit(Object& object, const UiRect& parentRect, Walk& walk) {
  if (!object.activeInHierarchy()) return;
  RectTransform* rt = object.GetComponent<RectTransform>();
  // A canvas root fills the given rectangle, the whole screen, whatever its own RectTransform
  // says; other objects without one take over their parent's rectangle.
  const UiRect rect = rt && !walk.root ? rt->Place(parentRect, walk.scale) : parentRect;
  if (rt) rt->laidOut_ = rect;
  // The object's own scale sizes its text and its children as well as its rectangle.
  const float parentScale = walk.scale;
  // Only the x scale is carried on. With a canvas scale of 2 and an own scale of 0.5, the text and
  // children are laid out at 1.
  if (rt && !walk.root) walk.scale *= rt->OwnScale().x;

  Selectable* own = nullptr;
  // The first active control on the object is used; further ones on the same object are passed
  // over.
  for (const auto& c : object.components())
    if (auto* s = dynamic_cast<Selectable*>(c.get()); s && s->isActiveAndEnabled()) {
      own = s;
      break;
    }
  Graphic* ownGraphic = nullptr;
  if (own) {
    // Runs before the object's graphics are drawn and its children are visited, so changes the
    // control makes to them take effect in this pass.
    own->Layout(rect, walk.scale, walk.dt);
    ownGraphic = own->tintedGraphic();
  }
  Selectable* control = own ? own : walk.control;

  bool catches = own && own->CatchesPointer();
  const Color white{};
  for (const auto& c : object.components()) {
    auto* g = dynamic_cast<Graphic*>(c.get());
    if (!g || !g->isActiveAndEnabled()) continue;
    catches = catches || g->raycastTarget;
    if (walk.quads) {
      // A graphic takes its control's tint either from a control on the same object or, when the
      // control sits higher up, by being the graphic that control named.
      const Color tint = g == ownGraphic ? own->CurrentTint()
                         : (walk.control && g == walk.controlGraphic) ? walk.control->CurrentTint()
                                                                      : white;
      // A clip of size -1 stands for no clipping.
      QuadContext context{*walk.quads, *this, rect, walk.scale, walk.clipped ? walk.clip.ToXYWH() : Vec4(0, 0, -1, -1),
                          tint};
      g->AppendQuads(context);
    }
  }
  if (own && walk.quads) {
    QuadContext context{*walk.quads, *this, rect, walk.scale, walk.clipped ? walk.clip.ToXYWH() : Vec4(0, 0, -1, -1),
                        own->CurrentTint()};
    own->AppendQuads(context);
  }
  // Added before the children are visited, so they come later in the list and win in HitAt. The
  // scroller is the one from above, so a control is not listed as its own.
  if (catches) hits_.push_back(Hit{&object, rect, walk.clip, walk.clipped, control, walk.scroller});

  if (object.childCount() == 0) {
    walk.scale = parentScale;
    return;
  }
  // This copy is taken after the scale was multiplied, which is why the parent's scale is restored
  // separately below.
  const Walk saved = walk;
  walk.root = false;
  if (own) {
    walk.control = own;
    walk.controlGraphic = ownGraphic;
    if (own->HandlesDrag()) walk.scroller = own;
    if (own->ClipsChildren()) {
      // Nested clips narrow each other, so a child shows only where all the clipping controls
      // above it overlap.
      walk.clip = walk.clipped ? walk.clip.Intersect(rect) : rect;
      walk.clipped = true;
    }
  }
  // Index loop: the list of children is not changed by layout, but stays valid if it were to grow.
  for (std::size_t i = 0; i < object.children().size(); ++i) Visit(*object.children()[i], rect, walk);
  walk = saved;
  walk.scale = parentScale;
}

const UiSystem::Hit* UiSystem::HitAt(Vec2 point) const {
  // Read backwards because the last one drawn is on top. A point outside the clip area misses even
  // when the rectangle contains it.
  for (auto it = hits_.rbegin(); it != hits_.rend(); ++it)
    if (it->rect.Contains(point) && (!it->clipped || it->clip.Contains(point))) return &*it;
  return nullptr;
}

Object* UiSystem::RaycastAt(Vec2 point) {
  // Hits are brought up to date first; zero elapsed time keeps this query from advancing the
  // controls' animation.
  Layout(nullptr, 0.0f);
  const Hit* hit = HitAt(point);
  return hit ? hit->object : nullptr;
}

Selectable* UiSystem::ControlAt(Vec2 point) {
  Layout(nullptr, 0.0f);
  const Hit* hit = HitAt(point);
  return hit && hit->control && hit->control->IsInteractable() ? hit->control : nullptr;
}

UiRect UiSystem::RectOf(Selectable& control) const {
  const RectTransform* rt = control.object().GetComponent<RectTransform>();
  return rt ? rt->laidOut_ : UiRect{{0.0f, 0.0f}, screenSize()};
}

// The result points into pointers_ and is invalid after an element is added or erased.
UiSystem::Pointer* UiSystem::FindPointer(std::int64_t id) {
  for (Pointer& p : pointers_)
    if (p.id == id) return &p;
  return nullptr;
}

void UiSystem::Route(const PointerEvent& event) {
  const bool mouse = event.id == kMousePointerId;
  switch (event.kind) {
    case PointerKind::Down: {
      if (mouse && event.button != MouseButton::Left) return;
      if (Pointer* stale = FindPointer(event.id)) {
        // A down without its up (lost focus): let go of the old press first.
        if (Selectable* c = stale->control.Get()) c->PointerCancel();
        pointers_.erase(pointers_.begin() + (stale - pointers_.data()));
      }
      Pointer pointer;
      pointer.id = event.id;
      pointer.downAt = event.position;
      // Only a press on an interactable control is remembered. After any other press, the moves
      // and the up of that pointer find no entry and are ignored.
      if (const Hit* hit = HitAt(event.position); hit && hit->control && hit->control->IsInteractable()) {
        Selectable* control = hit->control;
        pointer.control = Ref<Selectable>(control);
        if (hit->scroller && hit->scroller != control && hit->scroller->IsInteractable())
          pointer.scroller = Ref<Selectable>(hit->scroller);
        selected_ = Ref<Object>(&control->object());
        pointers_.push_back(pointer);
        control->PointerDown(event.position, RectOf(*control));
      }
      return;
    }
    case PointerKind::Move: {
      Pointer* pointer = FindPointer(event.id);
      if (!pointer) return;
      Selectable* control = pointer->control.Get();
      if (control && control->HandlesDrag()) {
        control->PointerDrag(event.position, RectOf(*control));
      } else if (Selectable* scroller = pointer->scroller.Get();
                 scroller && glm::distance(event.position, pointer->downAt) > config_.dragThreshold) {
        // The pointer is dragging, not pressing: the scrolling parent takes it over.
        const Vec2 downAt = pointer->downAt;
        // From here on the scroller is the pointer's control, so later moves reach it through the
        // first branch if it still handles drags.
        pointer->control = pointer->scroller;
        pointer->scroller.Reset();
        pointer->dragging = true;
        if (control) control->PointerCancel();
        // Started at the original down point, so the scroller also receives the distance covered
        // before the threshold was passed.
        scroller->PointerDown(downAt, RectOf(*scroller));
        scroller->PointerDrag(event.position, RectOf(*scroller));
      }
      return;
    }
    case PointerKind::Up: {
      if (mouse && event.button != MouseButton::Left) return;
      Pointer* pointer = FindPointer(event.id);
      if (!pointer) return;
      // Copied out because the entry is erased before the control is told, and a handler may then
      // work with the pointer list unhindered.
      Ref<Selectable> held = pointer->control;
      pointers_.erase(pointers_.begin() + (pointer - pointers_.data()));
      if (Selectable* control = held.Get()) {
        const Hit* hit = HitAt(event.position);
        // The flag says whether the release came over the same control that holds the press;
        // sliding off and letting go gives false.
        control->PointerUp(event.position, hit && hit->control == control);
      }
      return;
    }
  }
}

void UiSystem::BeginFrame(double unscaledDt) {
  if (!engine_) return;
  Input* input = engine_->Service<Input>();
  // The up of a scripted click lands one frame after its down.
  if (input)
    for (const ScriptedUp& up : pendingUps_)
      input->InjectPointer(PointerEvent{up.id, PointerKind::Up, up.at, MouseButton::Left, true});
  pendingUps_.clear();

  // A control hidden or destroyed while held lets go, so no hold button stays down.
  for (std::size_t i = 0; i < pointers_.size();) {
    // The index moves on only when an entry is kept, since erasing shifts the next one into its
    // place.
    Selectable* c = pointers_[i].control.Get();
    if (c && c->isActiveAndEnabled()) {
      ++i;
      continue;
    }
    if (c) c->PointerCancel();
    pointers_.erase(pointers_.begin() + static_cast<std::ptrdiff_t>(i));
  }

  // Entries emptied by RemoveShortcut are dropped here, where no loop over the list is running.
  std::erase(shortcuts_, nullptr);
  // The one layout that passes real elapsed time, so controls advance once per frame however often
  // the others run.
  Layout(nullptr, static_cast<float>(unscaledDt));
  if (!input) return;
  for (const PointerEvent& event : input->pointerEvents()) Route(event);

  // Keys after the pointers, still before any handler runs: a button a key holds
  // is held in the frame the key went down, as it is for a finger.
  for (std::size_t i = 0, n = shortcuts_.size(); i < n; ++i)
    if (KeyboardShortcut* k = shortcuts_[i]) k->RouteKeys(*input);
}

void UiSystem::BuildQuads(std::vector<ScreenQuad>& out) { Layout(&out, 0.0f); }

bool UiSystem::TakeScriptAction(const ScriptAction& action) {
  const bool click = action.action == "click", press = action.action == "press", release = action.action == "release";
  // False leaves the action to others. Past this point the answer is true even on failure, which
  // is only logged.
  if (!click && !press && !release) return false;
  std::string path;
  // The arguments are joined with spaces again, so a path with a space in it, split as "Main" and
  // "Menu", becomes "Main Menu".
  for (const std::string& a : action.args) path += (path.empty() ? "" : " ") + a;
  Input* input = engine_ ? engine_->Service<Input>() : nullptr;
  if (!input) {
    LogWarning("ui", "line {}: {} {} needs the input service", action.line, action.action, path);
    return true;
  }
  if (release) {
    auto it = scriptedHolds_.find(path);
    if (it == scriptedHolds_.end()) {
      LogWarning("ui", "line {}: release {} without a press", action.line, path);
      return true;
    }
    // The up lands where the press went down, even if the element has moved. The hold is looked up
    // by its path text, so release must spell it as press did.
    input->InjectPointer(PointerEvent{it->second.id, PointerKind::Up, it->second.at, MouseButton::Left, true});
    scriptedHolds_.erase(it);
    return true;
  }
  Object* object = path.empty() ? nullptr : engine_->Find(path);
  const RectTransform* rt = object ? object->GetComponent<RectTransform>() : nullptr;
  if (!rt) {
    LogWarning("ui", "line {}: {} {}: no active UI element there", action.line, action.action, path);
    return true;
  }
  const Vec2 at = rt->screenRect().center();
  if (press) {
    // A second press on a held path lifts the first pointer; overwriting its entry would leave
    // that pointer down for good.
    if (auto held = scriptedHolds_.find(path); held != scriptedHolds_.end()) {
      input->InjectPointer(PointerEvent{held->second.id, PointerKind::Up, held->second.at, MouseButton::Left, true});
      scriptedHolds_.erase(held);
    }
  }
  // Each action gets a new pointer id, counting down from -1000, so several holds can overlap.
  const std::int64_t id = nextScriptedId_--;
  input->InjectPointer(PointerEvent{id, PointerKind::Down, at, MouseButton::Left, true});
  // A click owes its up to the next BeginFrame, while a press waits for its release action.
  if (click) pendingUps_.push_back(ScriptedUp{id, at});
  else scriptedHolds_[path] = ScriptedUp{id, at};
  return true;
}

}  // namespace stuntline
