#include "platform/audio/audio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/audio_clips.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/sound_backend.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/resources/resources.h"
#include "support/engine_fixture.h"
#include "support/fake_assets.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

using testsupport::WavBytes;

class AudioTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        assets.Clip("honk", WavBytes(0.5f)).Clip("coin", WavBytes(0.2f));
        Resources::SetAssetDir(dir.string());
        Audio::Init(true);
        LoadScene([](Scene&) {});
    }
    void Write(const std::string& name, const std::string& bytes) { assets.Clip(name, bytes); }
    AudioSource& Source(const std::string& clipName = "honk") {
        Object& o = SceneManager::ActiveScene().CreateObject("speaker");
        auto& s = o.AddComponent<AudioSource>();
        s.clip = AudioClips::Load(clipName);
        return s;
    }
    testsupport::FakeAssets assets{"audio"};
    const fs::path& dir = assets.folder().path();
};

// The null backend records each play, with the volume it was played at and whether it was
// a one-shot, in order.
TEST_F(AudioTest, NullBackendRecordsWhatPlayed) {
    EXPECT_TRUE(Audio::IsNull());
    AudioSource& s = Source();
    s.SetVolume(0.8f);
    s.Play();
    s.PlayOneShot(AudioClips::Load("coin"), 0.5f);
    s.PlayOneShot(nullptr);
    AudioSource& silent = Source();
    silent.clip = nullptr;
    silent.Play();
    const auto& played = Audio::Played();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].clip, "honk");
    EXPECT_FLOAT_EQ(played[0].volume, 0.8f);
    EXPECT_FALSE(played[0].oneShot);
    EXPECT_EQ(played[1].clip, "coin");
    EXPECT_FLOAT_EQ(played[1].volume, 0.4f);
    EXPECT_TRUE(played[1].oneShot);
    EXPECT_EQ(Audio::TakePlayed().size(), 2u);
    EXPECT_TRUE(Audio::Played().empty());
}

// Inputs: a half-second clip and the time that passes. Expected: it plays until its length has
// passed, a loop never ends, Play restarts it from the start, Stop ends it (one-shots too).
TEST_F(AudioTest, NullBackendPlaysForTheClipsLength) {
    AudioSource& s = Source();
    EXPECT_FALSE(s.isPlaying());
    s.Play();
    Audio::Update(0.3f);
    EXPECT_TRUE(s.isPlaying());
    Audio::Update(0.25f);
    EXPECT_FALSE(s.isPlaying());

    s.Play();
    Audio::Update(0.4f);
    s.Play();
    Audio::Update(0.4f);
    EXPECT_TRUE(s.isPlaying()) << "Play starts again from the beginning";
    Audio::Update(0.2f);
    EXPECT_FALSE(s.isPlaying());

    s.loop = true;
    s.Play();
    Audio::Update(10);
    EXPECT_TRUE(s.isPlaying());
    s.Stop();
    EXPECT_FALSE(s.isPlaying());

    s.loop = false;
    s.PlayOneShot(AudioClips::Load("coin"));
    EXPECT_TRUE(s.isPlaying());
    Audio::Update(0.25f);
    EXPECT_FALSE(s.isPlaying());
    s.PlayOneShot(AudioClips::Load("coin"));
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
}

// The listener's pause holds every sound, new ones too; losing focus holds them as well without
// touching the listener's own pause, so the game's pause survives a trip to another window.
TEST_F(AudioTest, PausesHoldEverySound) {
    AudioSource& s = Source();
    s.Play();
    AudioListener::SetPause(true);
    AudioSource& later = Source("coin");
    later.Play();
    Audio::Update(5);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_TRUE(later.isPlaying());
    AudioListener::SetPause(false);
    Audio::Update(0.3f);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_FALSE(later.isPlaying());

    AudioListener::SetPause(true);
    Audio::SetFocusPause(true);
    Audio::SetFocusPause(false);
    EXPECT_TRUE(AudioListener::pause());
    Audio::Update(5);
    EXPECT_TRUE(s.isPlaying());
    AudioListener::SetPause(false);
    Audio::SetFocusPause(true);
    Audio::Update(5);
    EXPECT_TRUE(s.isPlaying());
    Audio::SetFocusPause(false);
    Audio::Update(0.3f);
    EXPECT_FALSE(s.isPlaying());
}

// A source sounds only while its object is in play: deactivating or destroying the object stops
// it, and a play-on-awake source starts once it is live.
TEST_F(AudioTest, SourcesFollowTheirObjects) {
    AudioSource& s = Source();
    s.loop = true;
    s.Play();
    Audio::Update(0.1f);
    s.object().SetActive(false);
    Audio::Update(0.1f);
    EXPECT_FALSE(s.isPlaying());
    // Out of play, or disabled, it does not start again.
    Audio::TakePlayed();
    s.Play();
    s.object().SetActive(true);
    s.SetEnabled(false);
    s.PlayOneShot(AudioClips::Load("coin"));
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(Audio::Played().empty());
    s.SetEnabled(true);

    Object& music = SceneManager::ActiveScene().CreateObject("music");
    auto& m = music.AddComponent<AudioSource>();
    m.clip = AudioClips::Load("honk");
    m.loop = true;
    m.playOnAwake = true;
    Audio::TakePlayed();
    Audio::Update(0.1f);
    EXPECT_TRUE(m.isPlaying());
    ASSERT_EQ(Audio::Played().size(), 1u);
    EXPECT_EQ(Audio::Played()[0].clip, "honk");
    DestroyImmediate(music);
    Audio::Update(0.1f);
    EXPECT_EQ(Audio::Played().size(), 1u);
}

// Inputs: WAV files as tools write them. Expected: their length in seconds from the header;
// 0 for what is not a WAV file, and no clip from the loader for it.
TEST_F(AudioTest, ClipLengthComesFromTheWavHeader) {
    struct Case {
        const char* name;
        std::string bytes;
        float seconds;
    };
    const Case cases[] = {
        {"plain", WavBytes(0.5f), 0.5f},
        {"stereo 44.1k", WavBytes(1.25f, 44100, 2), 1.25f},
        {"chunk before the data", WavBytes(0.75f, 22050, 1, "INFOsoftware"), 0.75f},
        {"odd chunk padded", WavBytes(0.75f, 22050, 1, "odd"), 0.75f},
        {"cut short", WavBytes(1.0f, 22050, 1, "", 22050), 0.5f},
        {"not a wav", std::string("OggS and more bytes than a header"), 0},
        {"empty", std::string(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(c.name, c.bytes);
        EXPECT_NEAR(Audio::WavLength((dir / "audio" / (std::string(c.name) + ".wav")).string()), c.seconds,
                    1e-4f);
        AudioClip* clip = AudioClips::Load(c.name);
        if (c.seconds > 0) {
            ASSERT_NE(clip, nullptr);
            EXPECT_NEAR(clip->length(), c.seconds, 1e-4f);
        } else {
            EXPECT_EQ(clip, nullptr);
        }
    }
    EXPECT_FLOAT_EQ(Audio::WavLength((dir / "audio" / "missing.wav").string()), 0);
}

// Clips are cached by file: the same pointer while the asset folder stays, a clip of its own in
// another folder; a missing or unreadable file is nullptr with one logged error.
TEST_F(AudioTest, ClipsAreCachedByFileAndFailuresLoggedOnce) {
    Log::TakeRecent();
    AudioClip* honk = AudioClips::Load("honk");
    ASSERT_NE(honk, nullptr);
    EXPECT_EQ(honk->name(), "honk");
    EXPECT_EQ(AudioClips::Load("honk"), honk);

    Write("broken", "RIFF");
    EXPECT_EQ(AudioClips::Load("broken"), nullptr);
    EXPECT_EQ(AudioClips::Load("broken"), nullptr);
    EXPECT_EQ(AudioClips::Load("ching"), nullptr);
    EXPECT_EQ(AudioClips::Load("ching"), nullptr);
    std::vector<std::string> logged = Log::TakeRecent();
    auto count = [&](const std::string& part) {
        return std::count_if(logged.begin(), logged.end(),
                             [&](const std::string& l) { return l.find(part) != std::string::npos; });
    };
    EXPECT_EQ(count("\"broken\" could not be read"), 1);
    EXPECT_EQ(count("no sound \"ching\""), 1);

    const fs::path other = dir / "other";
    fs::create_directories(other / "audio");
    std::ofstream(other / "audio" / "honk.wav", std::ios::binary) << WavBytes(0.25f);
    Resources::SetAssetDir(other.string());
    AudioClip* otherHonk = AudioClips::Load("honk");
    ASSERT_NE(otherHonk, nullptr);
    EXPECT_NE(otherHonk, honk);
    EXPECT_NEAR(otherHonk->length(), 0.25f, 1e-4f);
    Resources::SetAssetDir(dir.string());
    EXPECT_EQ(AudioClips::Load("honk"), honk);
}

// With SDL's dummy driver the mixer opens and plays into nothing: a clip plays and then ends by
// itself, pause holds it. With a driver that cannot open, the game goes on with the null backend.
TEST_F(AudioTest, MixerPlaysOnTheDummyDeviceAndFallsBackWhenNoneOpens) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    Audio::Init(false);
    EXPECT_TRUE(Audio::IsNull());
    Source().Play();
    EXPECT_EQ(Audio::Played().size(), 1u);

    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioClips::Clear();
    Audio::Init(false);
    ASSERT_FALSE(Audio::IsNull());
    AudioSource& s = Source("coin");
    s.Play();
    EXPECT_TRUE(s.isPlaying());
    AudioListener::SetPause(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_TRUE(s.isPlaying()) << "held by the pause";
    AudioListener::SetPause(false);
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (s.isPlaying() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(s.isPlaying()) << "a 0.2 s clip ends by itself";
    s.loop = true;
    s.Play();
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
    Audio::Shutdown();
    EXPECT_TRUE(Audio::IsNull());
}

// On the mixer a screen's music is held only while nothing plays it: stopped (its screen left) or
// ended, it is let go and read again when played again; a short sound stays held after it ends.
TEST_F(AudioTest, MusicIsHeldOnlyWhileItPlays) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    Write("music", WavBytes(Audio::kHeldClipSeconds + 1));
    // Just long enough to be held only while it plays, so that its end comes soon.
    Write("jingle", WavBytes(Audio::kHeldClipSeconds));
    enum class Then { StopTheFirst, EndsByItself };
    struct Case {
        const char* why;
        const char* clip;
        bool loop;
        int sources;  // playing the clip at once
        Then then;
        bool held;  // whether the clip is still loaded after
    };
    const Case cases[] = {
        {"music stopped is let go", "music", true, 1, Then::StopTheFirst, false},
        {"music still playing from a second source stays", "music", true, 2, Then::StopTheFirst, true},
        {"a long clip that ends by itself is let go", "jingle", false, 1, Then::EndsByItself, false},
        {"a short sound stays held after it ends", "coin", false, 1, Then::EndsByItself, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        LoadScene([](Scene&) {});
        AudioClips::Clear();
        Audio::Init(false);
        ASSERT_FALSE(Audio::IsNull());
        std::vector<AudioSource*> sources;
        for (int i = 0; i < c.sources; ++i) {
            sources.push_back(&Source(c.clip));
            sources.back()->loop = c.loop;
            sources.back()->Play();
        }
        const auto* clip = dynamic_cast<const WavClip*>(sources[0]->clip);
        ASSERT_TRUE(clip);
        Audio::Update(0.1f);
        EXPECT_TRUE(clip->loaded()) << "held while it plays";
        if (c.then == Then::StopTheFirst) {
            sources[0]->Stop();
        } else {
            auto until = std::chrono::steady_clock::now() +
                         std::chrono::milliseconds(static_cast<int>(Audio::kHeldClipSeconds * 1000) + 3000);
            while (sources[0]->isPlaying() && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            EXPECT_FALSE(sources[0]->isPlaying()) << "it ends by itself";
        }
        Audio::Update(0.1f);
        EXPECT_EQ(clip->loaded(), c.held);
        if (c.sources > 1) {
            EXPECT_TRUE(sources[1]->isPlaying()) << "the second source plays on";
        }
        if (!c.held) {
            sources[0]->Play();
            EXPECT_TRUE(sources[0]->isPlaying()) << "read again when played again";
            EXPECT_TRUE(clip->loaded());
        }
        Audio::Shutdown();
    }
}

}  // namespace
