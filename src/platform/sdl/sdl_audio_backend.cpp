/*
 * Connects the game's audio sources to a VoiceMixer that SDL's device thread reads through a
 * callback. Playing a clip decodes it once, starts a mixer voice and records it in `voices_`; the
 * per-frame update then sets each voice's gain and drops those that ended or lost their source.
 * The mixer is shared by both threads, so the game side touches it under the device lock, while
 * the voice list and the decoded clips belong to the game side alone.
 */
#include "platform/sdl/sdl_audio_backend.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <unistd.h>
#endif

#include "platform/audio/audio_source.hpp"
#include "platform/log.hpp"
#ifdef __EMSCRIPTEN__
#include "platform/sdl/ogg_decoder.hpp"
#else
#include "platform/sdl/wav_decoder.hpp"
#endif

namespace hg {
namespace {

// The decoder, the mixer and the device request all use this one rate; a clip at another rate
// would play at the wrong pitch.
constexpr int kSampleRate = 44100;
constexpr Uint16 kBufferFrames = 1024;  // about 23 ms a callback

// Keeps stderr quiet while it lives. Sound libraries print pages of diagnostics on a machine
// without a sound card; the game reports the outcome in one line of its own instead.
class QuietStderr {
public:
    QuietStderr() {
#if defined(__unix__) || defined(__APPLE__)
        // Text already buffered goes out to the real stderr before the switch.
        std::fflush(stderr);
        saved_ = dup(2);
        int null = ::open("/dev/null", O_WRONLY);
        // Redirects only when the old descriptor was saved, since otherwise stderr could not be
        // brought back.
        if (saved_ >= 0 && null >= 0) dup2(null, 2);
        if (null >= 0) close(null);
#endif
    }
    ~QuietStderr() {
#if defined(__unix__) || defined(__APPLE__)
        // Flushed while descriptor 2 still points to /dev/null, or the buffered diagnostics would
        // appear after the restore.
        std::fflush(stderr);
        if (saved_ >= 0) {
            dup2(saved_, 2);
            close(saved_);
        }
#endif
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

// The build's sound files (AudioClips names them): Ogg Vorbis in the browser, else WAV.
std::shared_ptr<const PcmSamples> decodeSoundFile(const std::string& path, std::string& error) {
#ifdef __EMSCRIPTEN__
    return decodeOgg(path, kSampleRate, error);
#else
    return decodeWav(path, kSampleRate, error);
#endif
}

}  // namespace

VoiceMixer::Config SdlAudioBackend::mixerConfig() {
    VoiceMixer::Config c;
    c.sampleRate = kSampleRate;
    return c;
}

// Device 0 means none is open, and then there is no thread to lock out.
SdlAudioBackend::Lock::Lock(unsigned device) : device_(device) {
    if (device_) SDL_LockAudioDevice(device_);
}

SdlAudioBackend::Lock::~Lock() {
    if (device_) SDL_UnlockAudioDevice(device_);
}

SdlAudioBackend::SdlAudioBackend() : mixer_(mixerConfig()) {}

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open(std::string& reason) {
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        reason = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = kBufferFrames;
    want.callback = &SdlAudioBackend::fill;
    // The callback keeps this raw pointer. It stays valid when the unique_ptr is moved to the
    // caller, because the object itself does not move.
    want.userdata = backend.get();
    // No changes allowed: SDL converts to whatever the device really takes.
    SDL_AudioSpec have{};
    backend->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (backend->device_ == 0) {
        reason = SDL_GetError();
        // The destructor returns early without a device, so the subsystem is given back here; once
        // a device is open, the destructor does it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // SDL opens devices paused; the callbacks start from here.
    SDL_PauseAudioDevice(backend->device_, 0);
    return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
    if (!device_) return;
    SDL_CloseAudioDevice(device_);  // waits for the mixing thread to finish
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The device's thread asks for the next block: signed 16-bit stereo frames.
void SdlAudioBackend::fill(void* self, unsigned char* stream, int bytes) {
    auto* backend = static_cast<SdlAudioBackend*>(self);
    // A stereo frame takes 4 bytes, so a block of 4096 bytes is 1024 frames. No Lock is taken here
    // because SDL already holds the device lock around the callback.
    int frames = bytes / static_cast<int>(2 * sizeof(std::int16_t));
    backend->mixer_.mixStereo16(reinterpret_cast<std::int16_t*>(stream), frames);
}

std::shared_ptr<const PcmSamples> SdlAudioBackend::samplesFor(const AudioClip& clip) {
    auto it = decoded_.find(clip.path);
    if (it != decoded_.end()) return it->second;
    std::string error;
    auto pcm = decodeSoundFile(clip.path, error);
    if (!pcm) log::warn("sound clip " + clip.path + " cannot be decoded: " + error);
    // A failed decode is stored as a null entry too, so a broken file is read and warned about
    // once, not at each play.
    decoded_[clip.path] = pcm;
    return pcm;
}

void SdlAudioBackend::play(AudioSource& source, std::shared_ptr<const AudioClip> clip, bool oneShot,
                           float volumeScale) {
    if (!clip) return;
    // Decoding comes before the lock: reading a file while holding it would stall the mixing
    // thread and leave gaps in the sound.
    auto pcm = samplesFor(*clip);
    if (!pcm) return;
    Voice v{&source, &source, {}, oneShot, volumeScale};
    float gain = gainAt(v, AudioSystem::listenerPosition());
    Lock lock(device_);
    if (!oneShot) stopMain(source);  // the main clip restarts; one-shots go on
    // One-shots do not loop, even on a source set to loop.
    v.id = mixer_.start(std::move(pcm), !oneShot && source.loop, gain);
    // Recorded only if the mixer really has the voice playing.
    if (mixer_.playing(v.id)) voices_.push_back(v);
}

// Called under the lock.
void SdlAudioBackend::stopMain(const AudioSource& source) {
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (it->source != &source || it->oneShot) {
            ++it;
            continue;
        }
        mixer_.stop(it->id);
        it = voices_.erase(it);
    }
}

void SdlAudioBackend::stop(AudioSource& source) {
    Lock lock(device_);
    // The mixer is told first, while the list still holds the voice ids.
    for (const Voice& v : voices_) {
        if (v.source == &source) mixer_.stop(v.id);
    }
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [&](const Voice& v) { return v.source == &source; }),
                  voices_.end());
}

bool SdlAudioBackend::isPlaying(const AudioSource& source) const {
    Lock lock(device_);
    for (const Voice& v : voices_) {
        // The address alone is not enough: a new source may stand where a dead one was, so the
        // handle must still be alive as well.
        if (v.source == &source && v.alive && mixer_.playing(v.id)) return true;
    }
    return false;
}

// The source's volume at this distance times the scale given to play(): 0.5 and 0.8 give 0.4. A
// source that is gone gives 0.
float SdlAudioBackend::gainAt(const Voice& v, const Vec3& listener) const {
    const AudioSource* s = v.alive.get();
    return s ? s->volumeAt(listener) * v.volumeScale : 0.0f;
}

void SdlAudioBackend::update(const Vec3& listener) {
    Lock lock(device_);
    for (auto it = voices_.begin(); it != voices_.end();) {
        // A voice whose source is gone is stopped first, as a looping one would otherwise play on
        // with no entry left to stop it.
        if (!it->alive) mixer_.stop(it->id);
        if (!it->alive || !mixer_.playing(it->id)) {
            it = voices_.erase(it);
            continue;
        }
        mixer_.setGain(it->id, gainAt(*it, listener));
        ++it;
    }
}

float SdlAudioBackend::volumeOf(const AudioSource& source) const {
    Lock lock(device_);
    float loudest = 0;
    for (const Voice& v : voices_) {
        if (v.source == &source) loudest = std::max(loudest, mixer_.gainOf(v.id));
    }
    return loudest;
}

}  // namespace hg
