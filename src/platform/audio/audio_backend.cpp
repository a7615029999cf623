/*
 * Holds the sound output in use, a headless one at first, and updates it once a frame with the
 * main camera's position as the listener.
 */
#include "platform/audio/audio_backend.hpp"

#include "platform/audio/headless_audio_backend.hpp"
#include "platform/camera.hpp"

namespace hg {

AudioSystem::AudioSystem() : backend_(std::make_unique<HeadlessAudioBackend>()) {}

AudioSystem::~AudioSystem() = default;

void AudioSystem::setBackend(std::unique_ptr<AudioBackend> backend) {
    // Null is ignored because backend() and endFrame() dereference the pointer unchecked.
    if (backend) backend_ = std::move(backend);
}

Vec3 AudioSystem::listenerPosition() {
    Camera* camera = Camera::main();
    return camera ? camera->position() : Vec3{};
}

void AudioSystem::endFrame() { backend_->update(listenerPosition()); }

}  // namespace hg
