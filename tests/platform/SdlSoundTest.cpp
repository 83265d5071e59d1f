#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/SdlBackgroundSound.h"
#include "platform/sdl/SdlSound.h"
#include "render/SoundCatalogue.h"

namespace quarnel {
namespace {

// Sets SDL's audio driver for one test and puts back whatever was there before.
class AudioDriver {
  public:
    explicit AudioDriver(const char* name) {
        if (const char* old = std::getenv(Name)) old_ = old;
        setenv(Name, name, 1);
    }
    ~AudioDriver() {
        if (old_)
            setenv(Name, old_->c_str(), 1);
        else
            unsetenv(Name);
    }
    AudioDriver(const AudioDriver&) = delete;
    AudioDriver& operator=(const AudioDriver&) = delete;

  private:
    static constexpr const char* Name = "SDL_AUDIODRIVER";
    std::optional<std::string> old_;
};

// A device on SDL's dummy driver, which mixes in real time and sends the sound nowhere.
class SdlSoundTest : public testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(device.Open()) << device.Failure(); }

    AudioDriver driver{"dummy"};
    SdlSoundDevice device;
};

TEST_F(SdlSoundTest, OverlappingPlaysAllSoundBeyondTheFirstChannels) {
    {
        SdlWaveList waves(device, WaveFiles());
        ASSERT_EQ(waves.Count(), WaveItemCount);
        // Well past the mixer's first 8 channels, and past two doublings of them. The wave lasts
        // over a second and a half, so none ends in the moment it takes to start them all.
        const int plays = 4 * MIX_CHANNELS + 1;
        for (int i = 0; i < plays; ++i)
            waves.PlayWave(wiShutter);
        EXPECT_EQ(Mix_Playing(-1), plays);
        EXPECT_GE(Mix_AllocateChannels(-1), plays);
    }
    // The sounds end with their list rather than mixing freed samples.
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(SdlSoundTest, ItemOutOfRangeIsIgnored) {
    SdlWaveList waves(device, WaveFiles());
    const int channels = Mix_AllocateChannels(-1);
    for (const int item : {-1, WaveItemCount, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(testing::Message() << "item " << item);
        waves.PlayWave(item);
        EXPECT_EQ(Mix_Playing(-1), 0);
        EXPECT_EQ(waves.Frames(item), 0);
    }
    EXPECT_EQ(Mix_AllocateChannels(-1), channels);
}

TEST_F(SdlSoundTest, WavesLastAsLongAtTheDeviceRateAsAtTheirOwn) {
    SdlWaveList waves(device, WaveFiles());
    ASSERT_EQ(device.FrameBytes(), 4);  // 16-bit stereo
    for (int item = 0; item < WaveItemCount; ++item) {
        const WaveEntry& entry = SoundCatalogue[item];
        SCOPED_TRACE(WaveItemName(item));
        // 8-bit mono: one byte a frame at the wave's own rate.
        const double expected = double(entry.dataBytes) * SdlSoundDevice::Rate / entry.sampleRate;
        // Within a millisecond; a rate taken wrongly is off by half or more.
        EXPECT_NEAR(waves.Frames(item), expected, SdlSoundDevice::Rate / 1000.0);
    }
}

TEST_F(SdlSoundTest, AWaveThatCannotBeLoadedIsNamedInTheError) {
    const uint8_t garbage[] = {'R', 'I', 'F', 'F', 1, 2, 3};
    const std::span<const uint8_t> files[] = {WaveFile(wiSha), garbage};
    try {
        SdlWaveList waves(device, files);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()).rfind("wave 1: ", 0), 0u) << e.what();
        EXPECT_GT(std::string(e.what()).size(), std::string("wave 1: ").size());
    }
    // The device is still good for a list that loads.
    SdlWaveList waves(device, WaveFiles());
    waves.PlayWave(wiHit);
    EXPECT_EQ(Mix_Playing(-1), 1);
}

TEST(SdlSoundDeviceTest, MissingDriverLeavesTheDeviceClosedAndSilent) {
    ASSERT_FALSE(SDL_WasInit(SDL_INIT_AUDIO));
    {
        AudioDriver driver("no-such-driver");
        SdlSoundDevice device;
        EXPECT_FALSE(device.Open());
        EXPECT_NE(device.Failure().find("no-such-driver"), std::string::npos) << device.Failure();
        EXPECT_FALSE(SDL_WasInit(SDL_INIT_AUDIO)) << "audio left running without a device";

        SdlWaveList waves(device, WaveFiles());
        EXPECT_EQ(waves.Count(), 0);
        for (const int item : {-1, 0, 1, 2, WaveItemCount}) {
            waves.PlayWave(item);
            EXPECT_EQ(waves.Frames(item), 0);
        }
    }
    // Audio is left as it was found, and a later device opens.
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_AUDIO));
    AudioDriver driver("dummy");
    {
        SdlSoundDevice device;
        EXPECT_TRUE(device.Open()) << device.Failure();
        EXPECT_TRUE(device.Failure().empty());
    }
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_AUDIO));
}

// What the sound said on its way up, a line each.
class Told {
  public:
    Told() : file_(std::tmpfile()) {}
    ~Told() { std::fclose(file_); }
    std::FILE* File() const { return file_; }
    std::vector<std::string> Lines() const {
        std::rewind(file_);
        std::vector<std::string> lines;
        char line[1024];
        while (std::fgets(line, sizeof line, file_))
            lines.emplace_back(line);
        return lines;
    }

  private:
    std::FILE* file_;
};

TEST(SdlBackgroundSoundTest, ComesUpOnItsOwnAndPlaysOnceUp) {
    AudioDriver driver("dummy");
    Told told;
    {
        SdlBackgroundSound sound(WaveFiles(), told.File());
        sound.PlayWave(wiHit);  // waits for the device rather than losing the sound
        EXPECT_TRUE(sound.Open());
        EXPECT_EQ(Mix_Playing(-1), 1);
    }
    EXPECT_TRUE(told.Lines().empty());
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_AUDIO));
}

TEST(SdlBackgroundSoundTest, WithoutADeviceSaysWhyOnceAndPlaysNothing) {
    AudioDriver driver("no-such-driver");
    Told told;
    SdlBackgroundSound sound(WaveFiles(), told.File());
    EXPECT_FALSE(sound.Open());
    sound.PlayWave(wiShutter);
    const std::vector<std::string> said = told.Lines();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_TRUE(said[0].starts_with("quarnel: no sound, playing silently: ")) << said[0];
    EXPECT_NE(said[0].find("no-such-driver"), std::string::npos) << said[0];
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_AUDIO));
}

using Clock = SoundDevice::Clock;

// The next switch of the output, waited for: it is done aside.
SoundSwitch NextSwitch(SdlBackgroundSound& sound) {
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (Clock::now() < deadline) {
        if (const std::optional<SoundSwitch> done = sound.NextSwitch()) return *done;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ADD_FAILURE() << "the output never switched";
    return {};
}

TEST(SdlBackgroundSoundTest, RestsAfterTwoSilentSecondsAndOpensAgainForTheNextSound) {
    AudioDriver driver("dummy");
    Told told;
    SdlBackgroundSound sound(WaveFiles(), told.File());
    ASSERT_TRUE(sound.Open());
    const Clock::time_point start = Clock::now();
    EXPECT_LE(sound.TimeToNext(start), std::chrono::seconds(2));
    sound.Follow(start);
    EXPECT_FALSE(sound.NextSwitch()) << "rested before its time";

    const Clock::time_point rest = start + std::chrono::seconds(3);
    sound.Follow(rest);
    const SoundSwitch off = NextSwitch(sound);
    EXPECT_FALSE(off.on);
    EXPECT_LE(off.asked, start + std::chrono::seconds(2)) << "asked when the two seconds were up";
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_AUDIO)) << "nothing of SDL's audio runs at rest";
    EXPECT_EQ(sound.TimeToNext(rest), Clock::duration::max());

    const Clock::time_point asked = Clock::now();
    // Long sounds, still playing when looked at on a busy machine.
    sound.PlayWave(wiShutter);
    sound.PlayWave(wiShutter);  // in the same tick, while the device opens
    const SoundSwitch on = NextSwitch(sound);
    EXPECT_TRUE(on.on);
    EXPECT_GE(on.asked, asked);
    EXPECT_GE(on.done, on.asked);
    // Both sounds started with the device, and the next goes straight to it.
    EXPECT_EQ(Mix_Playing(-1), 2);
    sound.PlayWave(wiShutter);
    EXPECT_EQ(Mix_Playing(-1), 3);
    EXPECT_FALSE(sound.NextSwitch());
    EXPECT_TRUE(told.Lines().empty());
}

TEST(SdlBackgroundSoundTest, TheMuteStopsTheOutputAtOnceAndItStaysStoppedUntilASoundAfterIt) {
    AudioDriver driver("dummy");
    Told told;
    SdlBackgroundSound sound(WaveFiles(), told.File());
    sound.PlayWave(wiShutter);
    const Clock::time_point muted = Clock::now();
    sound.SetMuted(true);
    const SoundSwitch off = NextSwitch(sound);
    EXPECT_FALSE(off.on);
    EXPECT_GE(off.asked, muted);
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_AUDIO));

    sound.PlayWave(wiHit);
    sound.SetMuted(false);
    sound.Follow(Clock::now() + std::chrono::seconds(10));
    EXPECT_EQ(sound.TimeToNext(Clock::now()), Clock::duration::max());
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_AUDIO)) << "no sound played, none to open for";
    EXPECT_FALSE(sound.NextSwitch());

    sound.PlayWave(wiShutter);
    EXPECT_TRUE(NextSwitch(sound).on);
    EXPECT_EQ(Mix_Playing(-1), 1) << "the sound played while muted is gone";
}

TEST(SdlBackgroundSoundTest, MutedFromTheStartTheDeviceOpensOnceAndCloses) {
    AudioDriver driver("dummy");
    Told told;
    SdlBackgroundSound sound(WaveFiles(), told.File());
    sound.SetMuted(true);
    EXPECT_TRUE(sound.Open());
    EXPECT_FALSE(NextSwitch(sound).on);
    sound.PlayWave(wiShutter);
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_AUDIO));
}

TEST(SdlBackgroundSoundTest, ADeviceThatWillNotOpenAgainIsSaidOnceAndTheGamePlaysSilently) {
    std::optional<AudioDriver> driver(std::in_place, "dummy");
    Told told;
    SdlBackgroundSound sound(WaveFiles(), told.File());
    ASSERT_TRUE(sound.Open());
    sound.Follow(Clock::now() + std::chrono::seconds(3));
    EXPECT_FALSE(NextSwitch(sound).on);

    // The device has gone meanwhile.
    driver.reset();
    AudioDriver gone("no-such-driver");
    sound.PlayWave(wiShutter);
    // The switch aside has failed when the sound is let go; the next play finds it so.
    for (int i = 0; i < 60000 && sound.Open(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(sound.Open());
    for (int i = 0; i < 3; ++i) {
        sound.PlayWave(wiHit);
        sound.Follow(Clock::now() + std::chrono::seconds(10 + i));
    }
    EXPECT_FALSE(sound.NextSwitch());
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_AUDIO));
    const std::vector<std::string> said = told.Lines();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_TRUE(said[0].starts_with("quarnel: no sound, playing silently: ")) << said[0];
    EXPECT_NE(said[0].find("no-such-driver"), std::string::npos) << said[0];
}

}  // namespace
}  // namespace quarnel
