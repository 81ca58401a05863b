/*
 * Each registered source is mirrored onto an OpenAL voice. BeginFrame moves the playheads on the
 * CPU alone; Render then works out gains, takes or returns voices and pushes the result to OpenAL,
 * so a clip that ends in BeginFrame gives its voice back in the Render that follows. Voices are
 * pooled and clip buffers cached in Device, and device_ stays null unless the constructor succeeds
 * in full, which is what the device paths test. Sources and listeners are held as raw pointers and
 * must be removed before they die.
 */
#include "platform/audio/AudioSystem.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace stuntline {

// Has no destructor: CloseDevice frees the handles. A generated voice is either in freeVoices or
// held by a source and counted in voicesHeld.
struct AudioSystem::Device {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  LPALCRENDERSAMPLESSOFT renderSamples = nullptr;  // loopback only
  int loopbackRate = 0;
  std::vector<ALuint> freeVoices;
  int voicesHeld = 0;
  bool voiceLimitWarned = false;
  struct Buffer {
    std::weak_ptr<AudioClip> clip;
    ALuint name = 0;
  };
  std::unordered_map<std::uint64_t, Buffer> buffers;  // by clip id

  // OpenAL calls act on the current context, so this comes before them wherever another context
  // may have been made current.
  void MakeCurrent() const {
    if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
  }

  // A buffer holding the clip's samples, made on first use.
  ALuint BufferFor(const std::shared_ptr<AudioClip>& clip) {
    if (auto it = buffers.find(clip->id()); it != buffers.end()) return it->second.name;
    // Sweeping here, just before new memory is needed, means a cache hit never pays for it.
    DropUnusedBuffers();
    // Clears any older error, so the check below sees only this upload's.
    alGetError();
    ALuint name = 0;
    alGenBuffers(1, &name);
    // OpenAL pans only mono buffers by default; a stereo clip keeps its own left and right.
    const ALenum format = clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    alBufferData(name, format, clip->samples().data(),
                 static_cast<ALsizei>(clip->samples().size() * sizeof(std::int16_t)), clip->sampleRate());
    if (const ALenum err = alGetError(); err != AL_NO_ERROR) {
      LogError("audio", "clip \"{}\" did not fit in a device buffer (OpenAL error {:#x})", clip->name(), err);
      if (name) alDeleteBuffers(1, &name);
      return 0;
    }
    // The weak pointer keeps the cache from holding the clip alive, and its expiry is what
    // DropUnusedBuffers looks for.
    buffers[clip->id()] = Buffer{clip, name};
    return name;
  }

  // Buffers of clips nobody holds any more; one still queued on a voice stays for later.
  void DropUnusedBuffers() {
    for (auto it = buffers.begin(); it != buffers.end();) {
      if (it->second.clip.expired()) {
        alGetError();
        alDeleteBuffers(1, &it->second.name);
        if (alGetError() == AL_NO_ERROR) {
          // erase returns the next entry, so the ++it below must be skipped.
          it = buffers.erase(it);
          continue;
        }
      }
      ++it;
    }
  }

  // Reuses a pooled voice before generating one, so the device holds only as many as were ever in
  // use at once. Returns 0 when the device refuses, and warns of that once.
  ALuint AcquireVoice() {
    ALuint voice = 0;
    if (!freeVoices.empty()) {
      voice = freeVoices.back();
      freeVoices.pop_back();
    } else {
      alGetError();
      alGenSources(1, &voice);
      if (alGetError() != AL_NO_ERROR) {
        if (!voiceLimitWarned)
          LogWarning("audio", "the device has no voice left for another sound; extra sounds play silently");
        voiceLimitWarned = true;
        return 0;
      }
    }
    ++voicesHeld;
    return voice;
  }

  void ReleaseVoice(ALuint voice) {
    // OpenAL rejects a buffer change on a playing voice, so the stop comes first. Detaching then
    // lets DropUnusedBuffers delete the buffer.
    alSourceStop(voice);
    alSourcei(voice, AL_BUFFER, 0);
    freeVoices.push_back(voice);
    --voicesHeld;
  }
};

namespace {

// Null when the extension, one of its functions or the stereo float format at this rate is
// missing; render may be set even then.
ALCdevice* OpenLoopback(int rate, LPALCRENDERSAMPLESSOFT& render) {
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return nullptr;
  auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  auto supported =
      reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
  if (!open || !render || !supported) return nullptr;
  ALCdevice* device = open(nullptr);
  if (device && !supported(device, rate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
    alcCloseDevice(device);
    return nullptr;
  }
  return device;
}

}  // namespace

// Builds into a local Device and moves it to device_ last, so every early return leaves the system
// silent. Loopback wins when headless is set too.
AudioSystem::AudioSystem(AudioConfig config) : config_(config) {
  if (config_.headless && !config_.loopback) return;
  auto device = std::make_unique<Device>();
  std::vector<ALCint> attributes;
  if (config_.loopback) {
    device->device = OpenLoopback(config_.loopbackSampleRate, device->renderSamples);
    if (!device->device) {
      LogError("audio", "the loopback device is not available; playing silently");
      return;
    }
    device->loopbackRate = config_.loopbackSampleRate;
    attributes = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                  ALC_FREQUENCY, config_.loopbackSampleRate};
  } else {
    device->device = alcOpenDevice(nullptr);
    if (!device->device) {
      LogWarning("audio", "no sound device; playing silently");
      return;
    }
  }
  // Plain stereo: no head-related filtering or limiter shaping what tests measure.
  if (alcIsExtensionPresent(device->device, "ALC_SOFT_HRTF")) attributes.insert(attributes.end(), {ALC_HRTF_SOFT, ALC_FALSE});
  // No effects, so no auxiliary sends: each of the context's voices, made up
  // front, is smaller for it (0.8 MB in all).
  attributes.insert(attributes.end(), {ALC_MAX_AUXILIARY_SENDS, 0});
  // The list is key and value pairs ended by a zero: loopback with the HRTF pair makes 6 + 2 + 2 +
  // 1 = 11 entries.
  attributes.push_back(0);
  device->context = alcCreateContext(device->device, attributes.data());
  if (!device->context || !alcMakeContextCurrent(device->context)) {
    LogError("audio", "the sound device gave no context (ALC error {:#x}); playing silently",
             alcGetError(device->device));
    if (device->context) alcDestroyContext(device->context);
    alcCloseDevice(device->device);
    return;
  }
  // Roll-off is worked out here (the same with and without a device); positions only pan.
  alDistanceModel(AL_NONE);
  device_ = std::move(device);
}

AudioSystem::~AudioSystem() { CloseDevice(); }

// Reached from both Shutdown and the destructor; a second call finds empty lists and no device.
// Sources return their voices to the pool first, so the loop over freeVoices deletes them all, and
// voices go before buffers because an attached buffer cannot be deleted.
void AudioSystem::CloseDevice() {
  for (AudioSource* s : sources_) {
    ReleaseVoice(*s);
    s->system_ = nullptr;
  }
  sources_.clear();
  for (AudioListener* l : listeners_) l->system_ = nullptr;
  listeners_.clear();
  if (!device_) return;
  device_->MakeCurrent();
  for (ALuint v : device_->freeVoices) alDeleteSources(1, &v);
  for (auto& [id, buffer] : device_->buffers) alDeleteBuffers(1, &buffer.name);
  // A context must not be current when destroyed, and must be gone before its device closes.
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(device_->context);
  alcCloseDevice(device_->device);
  device_.reset();
}

void AudioSystem::Attach(Engine& engine) { engine_ = &engine; }

void AudioSystem::Shutdown() { CloseDevice(); }

bool AudioSystem::hasDevice() const { return device_ != nullptr; }

int AudioSystem::loopbackSampleRate() const { return device_ ? device_->loopbackRate : 0; }

int AudioSystem::voiceCount() const { return device_ ? device_->voicesHeld : 0; }

void AudioSystem::SetVolume(float volume) { volume_ = std::clamp(volume, 0.0f, 1.0f); }

// A source already in a system is left there, so adding twice is harmless. The list must not
// change while BeginFrame or Render is walking it.
void AudioSystem::Add(AudioSource& source) {
  if (source.system_) return;
  source.system_ = this;
  sources_.push_back(&source);
}

void AudioSystem::Remove(AudioSource& source) {
  ReleaseVoice(source);
  std::erase(sources_, &source);
  source.system_ = nullptr;
}

void AudioSystem::AddListener(AudioListener& listener) {
  if (listener.system_) return;
  listener.system_ = this;
  listeners_.push_back(&listener);
}

void AudioSystem::RemoveListener(AudioListener& listener) {
  std::erase(listeners_, &listener);
  listener.system_ = nullptr;
}

// Clearing voiceBuffer_ matters: pooled voices have no buffer, so the next restart has to attach
// one even for the same clip.
void AudioSystem::ReleaseVoice(AudioSource& source) {
  if (source.voice_ && device_) {
    device_->MakeCurrent();
    device_->ReleaseVoice(source.voice_);
  }
  source.voice_ = 0;
  source.voiceBuffer_ = 0;
}

// Listeners are tried in the order they were added.
Object* AudioSystem::listenerObject() const {
  for (AudioListener* l : listeners_)
    if (l->isActiveAndEnabled()) return &l->object();
  return engine_ ? engine_->Find("Main Camera") : nullptr;
}

void AudioSystem::BeginFrame(double unscaledDt) {
  if (paused_) return;
  for (AudioSource* s : sources_) {
    if (!s->playing_) continue;
    const double duration = s->playingClip_ ? s->playingClip_->duration() : 0.0;
    // A negative pitch counts as 0. At pitch 2, a 0.016 s frame moves the playhead 0.032 s.
    s->time_ += unscaledDt * std::max(0.0f, s->pitch);
    if (s->loop && duration > 0.0) {
      // fmod keeps the overshoot, even over several laps: 1.6 s into a 1.5 s clip becomes 0.1 s.
      s->time_ = std::fmod(s->time_, duration);
    } else if (!s->loop && s->time_ >= duration - 1e-9) {
      // The 1e-9 allowance absorbs rounding in the summed time. Without a clip the duration is 0,
      // so a source that does not loop ends on its first frame.
      s->playing_ = false;
      s->time_ = 0.0;
    }
  }
}

void AudioSystem::Render(float) {
  Vec3 listenerPos{0.0f};
  Quat listenerRot{1.0f, 0.0f, 0.0f, 0.0f};
  if (const Object* l = listenerObject()) {
    listenerPos = l->position();
    listenerRot = l->rotation();
  }
  const Quat toListener = glm::inverse(listenerRot);
  if (device_) {
    device_->MakeCurrent();
    alListenerf(AL_GAIN, volume_);
  }
  for (AudioSource* s : sources_) {
    const Vec3 offset = s->object().position() - listenerPos;
    const float blend = std::clamp(s->spatialBlend, 0.0f, 1.0f);
    const float rollOff = LerpUnclamped(1.0f, s->RollOff(glm::length(offset)), blend);
    const float sourceGain = std::clamp(s->volume, 0.0f, 1.0f) * rollOff;
    // gain_ is the full product, while the voice gets sourceGain alone because the listener gain
    // already applies volume_. With volume 0.8, roll-off 0.5 and blend 0.5, sourceGain is 0.8 *
    // 0.75 = 0.6; a global volume of 0.5 makes gain_ 0.3.
    s->gain_ = sourceGain * volume_;
    if (!device_) continue;

    if (!s->playing_) {
      if (s->voice_) ReleaseVoice(*s);
      continue;
    }
    const bool silent = !s->playingClip_ || s->playingClip_->frames() == 0;
    if (s->restart_) {
      // Voices are taken only on a restart. The flag is cleared before trying, so a source refused
      // a voice stays silent until it is restarted, though its playhead still runs.
      s->restart_ = false;
      if (silent) {
        if (s->voice_) ReleaseVoice(*s);
        continue;
      }
      if (!s->voice_) s->voice_ = device_->AcquireVoice();
      if (!s->voice_) continue;
      alSourceStop(s->voice_);
      if (s->voiceBuffer_ != s->playingClip_->id()) {
        alSourcei(s->voice_, AL_BUFFER, static_cast<ALint>(device_->BufferFor(s->playingClip_)));
        s->voiceBuffer_ = s->playingClip_->id();
      }
      // Rewinding puts the voice in AL_INITIAL, the one state the end of this loop starts from. A
      // voice that has played out is AL_STOPPED and is not started again.
      alSourceRewind(s->voice_);
    }
    if (!s->voice_) continue;
    alSourcef(s->voice_, AL_GAIN, sourceGain);
    // The device needs a positive pitch; a pitch of 0 or less holds the playhead instead.
    alSourcef(s->voice_, AL_PITCH, std::max(s->pitch, 0.01f));
    alSourcei(s->voice_, AL_LOOPING, s->loop ? AL_TRUE : AL_FALSE);
    // Positions are relative to the listener, so OpenAL's own listener pose is never set.
    alSourcei(s->voice_, AL_SOURCE_RELATIVE, AL_TRUE);
    Vec3 pan{0.0f};
    // At a blend of 0.5 or less, or on top of the listener where no direction exists, the sound
    // stays centred.
    if (blend > 0.5f && glm::length(offset) > 1e-4f) {
      // Listener space to OpenAL's: it looks down -z with +x on its right; our objects look along +z.
      const Vec3 local = toListener * offset;
      // A half turn about y: a source at local (3, 0, 5), ahead and to the left, becomes (-3, 0,
      // -5).
      pan = Vec3(-local.x, local.y, -local.z);
    }
    alSource3f(s->voice_, AL_POSITION, pan.x, pan.y, pan.z);
    ALint state = AL_STOPPED;
    alGetSourcei(s->voice_, AL_SOURCE_STATE, &state);
    // Started last, so the first samples mixed already have this frame's gain, pitch and position.
    if (state == AL_INITIAL) alSourcePlay(s->voice_);
  }
}

// paused_ is set before the device check because BeginFrame holds the playheads by it with or
// without a device.
void AudioSystem::AppPaused(bool paused) {
  paused_ = paused;
  if (!device_) return;
  device_->MakeCurrent();
  for (AudioSource* s : sources_) {
    if (!s->voice_) continue;
    ALint state = AL_STOPPED;
    alGetSourcei(s->voice_, AL_SOURCE_STATE, &state);
    if (paused && state == AL_PLAYING) alSourcePause(s->voice_);
    // Playing a paused voice continues it, but playing a stopped one would start it over, hence
    // the state test.
    if (!paused && state == AL_PAUSED) alSourcePlay(s->voice_);
  }
}

std::vector<float> AudioSystem::RenderLoopback(int frames) {
  if (!device_ || !device_->renderSamples || frames <= 0) return {};
  // Two floats per frame, left and right: 512 frames need 1024 floats.
  std::vector<float> out(static_cast<std::size_t>(frames) * 2);
  device_->MakeCurrent();
  device_->renderSamples(device_->device, out.data(), frames);
  return out;
}

}  // namespace stuntline
