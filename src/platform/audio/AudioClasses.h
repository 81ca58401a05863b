#pragma once
// Hooks the audio module into an engine: its component classes for scene files
// and the dump, and the loader of sound files. Neither needs a sound device, so
// headless runs register both and keep every source's state.
namespace stuntline {

class Engine;
class Registry;

/// Register AudioSource (fields clip, playOnAwake, loop, volume, pitch,
/// spatialBlend, minDistance, maxDistance; the dump adds playing and shows clip
/// by name) and AudioListener (the dump shows the global volume).
void RegisterAudioClasses(Registry& registry);
/// Register the loader for AssetRef<AudioClip> (a WAV, OGG or FLAC file under the
/// asset folder, e.g. "sounds/coin.ogg"). A broken file logs one line and plays silence.
void RegisterAudioAssets(Engine& engine);

}  // namespace stuntline
