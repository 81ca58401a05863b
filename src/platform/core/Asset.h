#pragma once
// References to data files from scene fields: textures, meshes, sounds (typed
// assets, loaded by whichever module registered a loader for the type) and
// prefabs (object trees to instantiate).
#include <memory>
#include <string>

namespace stuntline {

/// A typed asset named by its path under the asset folder; asset is null when
/// no loader is registered for the type (a headless run) or the file failed.
template <class A>
struct AssetRef {
  std::string path;
  std::shared_ptr<A> asset;

  A* get() const { return asset.get(); }
  A* operator->() const { return asset.get(); }
  explicit operator bool() const { return asset != nullptr; }
  bool empty() const { return path.empty(); }
};

struct PrefabData;

/// A prefab named by its file name (assets/prefabs/<name>.prefab.json).
struct PrefabRef {
  std::string name;
  std::shared_ptr<const PrefabData> data;

  explicit operator bool() const { return data != nullptr; }
};

}  // namespace stuntline
