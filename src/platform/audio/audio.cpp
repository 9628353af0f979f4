/*
 * Keeps a playback state for each AudioSource and drives whichever sound backend is serving.
 * Constructors register their source in one shared AudioState, Play and PlayOneShot start voices
 * and store their ids there, and a per-frame Update drops ended voices, notices sources entering
 * or leaving play, and sends fresh gains. The listener's volume and both pause flags live in the
 * same state. Voice ids mean something only to the backend that gave them, so Shutdown stops the
 * tracked voices before it replaces the backend.
 */
#include "platform/audio/audio.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/audio/sound_backend.h"
#include "platform/core/log.h"
#include "platform/core/object.h"

namespace platform {
namespace {

// The scale is kept beside the voice because RefreshGains recomputes the gain long after
// PlayOneShot has returned.
struct OneShot {
    VoiceId voice;
    float volumeScale;
};

// wasLive is the liveness seen by the last Update. Its change from false to true starts a
// playOnAwake source, so disabling a source for a frame and enabling it again plays the clip anew.
struct SourceState {
    VoiceId main = 0;
    std::vector<OneShot> oneShots;
    bool wasLive = false;
};

struct AudioState {
    std::unique_ptr<SoundBackend> backend = MakeNullBackend();
    // Sources in the order they were made, so that Update treats them in a repeatable order.
    std::vector<AudioSource*> order;
    // orderStates points into this map, which works because unordered_map does not move its
    // elements when it grows. An entry may go only together with its pointer.
    std::unordered_map<const AudioSource*, SourceState> sources;
    // Each source's state, beside it in order: the frame's pass looks nothing up.
    std::vector<SourceState*> orderStates;
    std::vector<PlayedSound> played;
    float listenerVolume = 1;
    bool listenerPause = false;
    bool focusPause = false;
};

// Never freed: sources destroyed during static destruction still find it.
AudioState& S() {
    static auto* state = new AudioState;
    return *state;
}

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// An object with no scene counts as out of play, whatever its active flag says.
bool IsLive(const AudioSource& s) {
    const Object& o = s.object();
    return s.enabled() && o.scene() && o.activeInHierarchy() && !o.destroyed();
}

// The two pauses are independent: regaining focus does not resume sound that the listener has
// paused.
void ApplyPause() {
    AudioState& st = S();
    st.backend->SetPaused(st.listenerPause || st.focusPause);
}

void RefreshGains(const AudioSource& s, SourceState& ss) {
    AudioState& st = S();
    float base = Clamp01(s.volume) * st.listenerVolume;
    if (ss.main) st.backend->SetGain(ss.main, base);
    for (const OneShot& o : ss.oneShots) st.backend->SetGain(o.voice, base * o.volumeScale);
}

void StopAll(SourceState& ss) {
    AudioState& st = S();
    if (ss.main) st.backend->Stop(ss.main);
    for (const OneShot& o : ss.oneShots) st.backend->Stop(o.voice);
    ss.main = 0;
    ss.oneShots.clear();
}

}  // namespace

void Audio::Init(bool nullBackend) {
    Shutdown();
    AudioState& st = S();
    std::unique_ptr<SoundBackend> mixer = nullBackend ? nullptr : MakeMixerBackend();
    st.backend = mixer ? std::move(mixer) : MakeNullBackend();
    // A new backend starts unpaused, so the pause flags must be sent to it again.
    ApplyPause();
    st.played.clear();
}

void Audio::LoadDeviceLibraries() {
    LoadMixerLibrary();
}

void Audio::Shutdown() {
    AudioState& st = S();
    // The ids are cleared while their own backend still exists. A new backend counts from 1 again,
    // so an old id kept here could name somebody else's voice.
    for (auto& [source, ss] : st.sources) StopAll(ss);
    st.backend = MakeNullBackend();
    ApplyPause();
}

void Audio::Update(float unscaledDt) {
    AudioState& st = S();
    // Time moves first, so that voices ending in this frame are dropped by the checks below.
    st.backend->Advance(unscaledDt);
    for (std::size_t i = 0; i < st.order.size(); ++i) {
        AudioSource* s = st.order[i];
        SourceState& ss = *st.orderStates[i];
        // Most sources are silent ones in templates or idle in the scene: nothing to look at.
        if (!ss.oneShots.empty())
            std::erase_if(ss.oneShots, [&](const OneShot& o) { return !st.backend->Playing(o.voice); });
        if (ss.main && !st.backend->Playing(ss.main)) ss.main = 0;
        bool live = IsLive(*s);
        // A source sounds only while its object is in play, as a player would expect.
        if (!live && ss.wasLive) StopAll(ss);
        if (live && !ss.wasLive && s->playOnAwake) {
            ss.wasLive = true;
            s->Play();
        }
        ss.wasLive = live;
        // The volume field is public and may be written without SetVolume; this brings such a
        // change to the voices within a frame.
        if (ss.main || !ss.oneShots.empty()) RefreshGains(*s, ss);
    }
}

bool Audio::IsNull() {
    return S().backend->IsNull();
}

void Audio::SetFocusPause(bool paused) {
    S().focusPause = paused;
    ApplyPause();
}

const std::vector<PlayedSound>& Audio::Played() {
    return S().played;
}

std::vector<PlayedSound> Audio::TakePlayed() {
    // The list is moved out and left empty, so each record is taken once.
    return std::exchange(S().played, {});
}

AudioSource::AudioSource() {
    S().order.push_back(this);
    S().orderStates.push_back(&S().sources[this]);
}

// The copy gets a state of its own: it does not share the original's voices, and its playOnAwake
// fires when the copy itself comes into play.
AudioSource::AudioSource(const AudioSource& other)
    : Cloneable(other),
      clip(other.clip),
      volume(other.volume),
      loop(other.loop),
      playOnAwake(other.playOnAwake) {
    S().order.push_back(this);
    S().orderStates.push_back(&S().sources[this]);
}

AudioSource::~AudioSource() {
    AudioState& st = S();
    StopAll(st.sources[this]);
    const auto at = std::find(st.order.begin(), st.order.end(), this);
    if (at != st.order.end()) {
        // Both vectors lose the same index, or later sources would be paired with the wrong state.
        // This erase comes first because erasing from order invalidates the iterator.
        st.orderStates.erase(st.orderStates.begin() + (at - st.order.begin()));
        st.order.erase(at);
    }
    st.sources.erase(this);
}

void AudioSource::Play() {
    // A disabled source, or one on an object out of play, stays silent.
    if (!clip || !IsLive(*this)) return;
    AudioState& st = S();
    SourceState& ss = st.sources[this];
    // The old voice must be stopped before its id is overwritten, or it would play on with nothing
    // able to stop it. One-shots are left alone.
    if (ss.main) st.backend->Stop(ss.main);
    ss.main = st.backend->Start(*clip, Clamp01(volume) * st.listenerVolume, loop);
    st.played.push_back({clip->name(), Clamp01(volume), false});
}

void AudioSource::Stop() {
    StopAll(S().sources[this]);
}

void AudioSource::PlayOneShot(AudioClip* oneShot, float volumeScale) {
    if (!oneShot || !IsLive(*this)) return;
    AudioState& st = S();
    SourceState& ss = st.sources[this];
    // There is a floor but no ceiling, so a scale can lift a quiet source: volume 0.5 at scale 1.5
    // gives 0.75.
    float scale = std::max(volumeScale, 0.0f);
    VoiceId voice = st.backend->Start(*oneShot, Clamp01(volume) * scale * st.listenerVolume, false);
    if (voice) ss.oneShots.push_back({voice, scale});
    // The record leaves out the listener volume and is made even when the backend returned no
    // voice.
    st.played.push_back({oneShot->name(), Clamp01(volume) * scale, true});
}

bool AudioSource::isPlaying() const {
    AudioState& st = S();
    auto it = st.sources.find(this);
    if (it == st.sources.end()) return false;
    const SourceState& ss = it->second;
    // The backend is asked directly, since a stored id may belong to a voice that ended after the
    // last Update.
    if (ss.main && st.backend->Playing(ss.main)) return true;
    return std::any_of(ss.oneShots.begin(), ss.oneShots.end(),
                       [&](const OneShot& o) { return st.backend->Playing(o.voice); });
}

void AudioSource::SetVolume(float v) {
    volume = Clamp01(v);
    RefreshGains(*this, S().sources[this]);
}

float AudioListener::volume() {
    return S().listenerVolume;
}

void AudioListener::SetVolume(float v) {
    AudioState& st = S();
    st.listenerVolume = Clamp01(v);
    // Sounding voices change at once, without waiting for the next Update.
    for (AudioSource* s : st.order) RefreshGains(*s, st.sources[s]);
}

bool AudioListener::pause() {
    return S().listenerPause;
}

void AudioListener::SetPause(bool paused) {
    S().listenerPause = paused;
    ApplyPause();
}

}  // namespace platform
