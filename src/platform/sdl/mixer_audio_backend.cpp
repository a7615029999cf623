#include "platform/sdl/mixer_audio_backend.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <unistd.h>
#endif

#include "platform/audio/audio_source.hpp"
#include "platform/log.hpp"

namespace hg {
namespace {

constexpr int kLoopChannels = 4;     // channels 0..3: looping main clips only
constexpr int kEffectChannels = 28;  // the rest: effects and one-shots
constexpr int kEffectGroup = 1;

int mixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// A free reserved loop channel, or -1.
int freeLoopChannel() {
    for (int c = 0; c < kLoopChannels; ++c) {
        if (!Mix_Playing(c)) return c;
    }
    return -1;
}

// Keeps stderr quiet while it lives. Sound libraries print pages of diagnostics on a machine
// without a sound card; the game reports the outcome in one line of its own instead.
class QuietStderr {
public:
    QuietStderr() {
#if defined(__unix__) || defined(__APPLE__)
        std::fflush(stderr);
        saved_ = dup(2);
        int null = ::open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && null >= 0) dup2(null, 2);
        if (null >= 0) close(null);
#endif
    }
    ~QuietStderr() {
#if defined(__unix__) || defined(__APPLE__)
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

// Opens SDL's audio and the mixer; false and the reason when there is no device.
constexpr int kSoundRate = 22050;  // what tools/soundgen writes

bool openDevice(std::string& reason) {
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        reason = SDL_GetError();
        return false;
    }
    // The game's sounds are made at 22050 Hz: a device at that rate plays them as they are,
    // where another rate would resample every clip as it loads (the title music alone takes a
    // tenth of a second). 512 frames keep the latency of 1024 at 44100 Hz.
    if (Mix_OpenAudio(kSoundRate, MIX_DEFAULT_FORMAT, 2, 512) != 0) {
        reason = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::open(std::string& reason) {
    if (!openDevice(reason)) return nullptr;
    Mix_AllocateChannels(kLoopChannels + kEffectChannels);
    Mix_ReserveChannels(kLoopChannels);
    Mix_GroupChannels(kLoopChannels, kLoopChannels + kEffectChannels - 1, kEffectGroup);
    return std::unique_ptr<MixerAudioBackend>(new MixerAudioBackend());
}

MixerAudioBackend::~MixerAudioBackend() {
    Mix_HaltChannel(-1);
    for (auto& entry : chunks_) {
        if (entry.second) Mix_FreeChunk(entry.second);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudioBackend::chunkFor(const AudioClip& clip) {
    auto it = chunks_.find(clip.path);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(clip.path.c_str());
    if (!chunk) log::warn("sound clip " + clip.path + " cannot be decoded: " + Mix_GetError());
    chunks_[clip.path] = chunk;
    return chunk;
}

// Starts a chunk on a suitable channel; -1 when none could be had.
int MixerAudioBackend::startOn(Mix_Chunk* chunk, bool loop) {
    int channel = loop ? freeLoopChannel() : -1;
    channel = Mix_PlayChannel(channel, chunk, loop ? -1 : 0);
    if (channel < 0) {
        int oldest = Mix_GroupOldest(kEffectGroup);
        if (oldest >= 0) {
            Mix_HaltChannel(oldest);
            channel = Mix_PlayChannel(oldest, chunk, loop ? -1 : 0);
        }
    }
    return channel;
}

void MixerAudioBackend::forgetChannel(int channel) {
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [&](const Voice& v) { return v.channel == channel; }),
                  voices_.end());
}

void MixerAudioBackend::play(AudioSource& source, std::shared_ptr<const AudioClip> clip,
                             bool oneShot, float volumeScale) {
    if (!clip) return;
    Mix_Chunk* chunk = chunkFor(*clip);
    if (!chunk) return;
    if (!oneShot) stopMain(source);  // the main clip restarts; one-shots go on
    bool loop = !oneShot && source.loop;
    int channel = startOn(chunk, loop);
    if (channel < 0) return;
    forgetChannel(channel);
    Voice v{&source, &source, channel, oneShot, volumeScale};
    applyVolume(v, AudioSystem::listenerPosition());
    voices_.push_back(v);
}

void MixerAudioBackend::stopMain(const AudioSource& source) {
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (it->source != &source || it->oneShot) {
            ++it;
            continue;
        }
        Mix_HaltChannel(it->channel);
        it = voices_.erase(it);
    }
}

void MixerAudioBackend::stop(AudioSource& source) {
    for (const Voice& v : voices_) {
        if (v.source == &source) Mix_HaltChannel(v.channel);
    }
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [&](const Voice& v) { return v.source == &source; }),
                  voices_.end());
}

bool MixerAudioBackend::isPlaying(const AudioSource& source) const {
    for (const Voice& v : voices_) {
        if (v.source == &source && v.alive && Mix_Playing(v.channel)) return true;
    }
    return false;
}

void MixerAudioBackend::applyVolume(const Voice& v, const Vec3& listener) {
    const AudioSource* s = v.alive.get();
    Mix_Volume(v.channel, s ? mixerVolume(s->volumeAt(listener) * v.volumeScale) : 0);
}

void MixerAudioBackend::update(const Vec3& listener) {
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (!it->alive) Mix_HaltChannel(it->channel);
        if (!it->alive || !Mix_Playing(it->channel)) {
            it = voices_.erase(it);
            continue;
        }
        applyVolume(*it, listener);
        ++it;
    }
}

int MixerAudioBackend::mixerVolumeOf(const AudioSource& source) const {
    int loudest = 0;
    for (const Voice& v : voices_) {
        if (v.source == &source && Mix_Playing(v.channel))
            loudest = std::max(loudest, Mix_Volume(v.channel, -1));
    }
    return loudest;
}

}  // namespace hg
