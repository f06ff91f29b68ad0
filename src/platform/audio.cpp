#include "platform/audio.h"

#include <dlfcn.h>
#include <pthread.h>
#include <signal.h>

#include <array>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "platform/audio_synth.h"
#include "platform/dynamic_symbol.h"

namespace linesmith::platform {

SoundMode parseSoundMode(const char* value) {
    if (value == nullptr) {
        return SoundMode::Auto;
    }
    std::string v;
    for (const char* p = value; *p != '\0'; ++p) {
        v += (*p >= 'A' && *p <= 'Z') ? static_cast<char>(*p - 'A' + 'a') : *p;
    }
    if (v == "audio") {
        return SoundMode::Audio;
    }
    if (v == "bell") {
        return SoundMode::Bell;
    }
    if (v == "off") {
        return SoundMode::Off;
    }
    return SoundMode::Auto;
}

void BellSpeaker::startTone(int hz) {
    if (!sounding_ && hz > 0 && ring_) {
        ring_();
    }
    sounding_ = true;
}

namespace {

// The few entry points of the ALSA library the speaker needs, looked up at run
// time. The numbers are the library's stable ABI values.
struct AlsaApi {
    using Pcm = void;
    using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);

    static constexpr int kStreamPlayback = 0;
    static constexpr int kFormatS16LittleEndian = 2;
    static constexpr int kAccessReadWriteInterleaved = 3;
    static constexpr int kOpenNonBlocking = 1;

    int (*open)(Pcm**, const char*, int, int) = nullptr;
    int (*setParams)(Pcm*, int, int, unsigned, unsigned, int, unsigned) = nullptr;
    long (*writei)(Pcm*, const void*, unsigned long) = nullptr;
    int (*recover)(Pcm*, int, int) = nullptr;
    int (*prepare)(Pcm*) = nullptr;
    int (*drop)(Pcm*) = nullptr;
    int (*close)(Pcm*) = nullptr;
    int (*nonblock)(Pcm*, int) = nullptr;
    int (*setErrorHandler)(ErrorHandler) = nullptr;
    int (*freeConfigCache)() = nullptr;  // optional
    void* library = nullptr;

    bool load() {
        library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            return false;
        }
        bool ok = resolve(open, "snd_pcm_open") && resolve(setParams, "snd_pcm_set_params") &&
                  resolve(writei, "snd_pcm_writei") && resolve(recover, "snd_pcm_recover") &&
                  resolve(prepare, "snd_pcm_prepare") && resolve(drop, "snd_pcm_drop") &&
                  resolve(close, "snd_pcm_close") && resolve(nonblock, "snd_pcm_nonblock") &&
                  resolve(setErrorHandler, "snd_lib_error_set_handler");
        resolve(freeConfigCache, "snd_config_update_free_global");
        if (!ok) {
            unload();
        }
        return ok;
    }

    void unload() {
        if (library != nullptr) {
            // The configuration the library read and keeps for the whole process.
            if (freeConfigCache != nullptr) {
                freeConfigCache();
            }
            dlclose(library);
            library = nullptr;
        }
    }

    template <typename F>
    bool resolve(F& fn, const char* name) {
        return resolveSymbol(library, fn, name);
    }
};

// The library's messages would land on the terminal in the middle of the screen.
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

// A continuous sample stream while sounds come close together: startTone and
// stop only change the wave, so tones and gaps keep their lengths exactly. After
// half a second of silence the stream stops and the thread sleeps until the next
// tone.
class AlsaSpeaker : public console::Speaker {
  public:
    static constexpr unsigned kRate = 44100;
    static constexpr unsigned kLatencyMicros = 30000;
    static constexpr std::size_t kChunk = kRate / 200;  // 5 ms: how soon a change is heard
    static constexpr int kIdleChunks = 100;

    AlsaSpeaker(AlsaApi api, AlsaApi::Pcm* pcm) : api_(api), pcm_(pcm) {
        // Signals are for the main flow (its wait wakes on them): the sound
        // thread starts with all of them blocked.
        sigset_t all;
        sigset_t previous;
        sigfillset(&all);
        pthread_sigmask(SIG_SETMASK, &all, &previous);
        thread_ = std::thread([this] { run(); });
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    }

    ~AlsaSpeaker() override {
        {
            std::lock_guard lock(mutex_);
            quit_ = true;
        }
        wake_.notify_one();
        thread_.join();
        api_.drop(pcm_);
        api_.close(pcm_);
        api_.unload();
    }

    AlsaSpeaker(const AlsaSpeaker&) = delete;
    AlsaSpeaker& operator=(const AlsaSpeaker&) = delete;

    void startTone(int hz) override {
        {
            std::lock_guard lock(mutex_);
            hz_ = hz;
            startedHz_ = hz;
            ++starts_;
        }
        wake_.notify_one();
    }

    void stop() override {
        std::lock_guard lock(mutex_);
        hz_ = 0;
    }

  private:
    void run() {
        SquareWave wave(kRate);
        std::array<std::int16_t, kChunk> block{};
        bool streaming = false;
        int silentChunks = 0;
        std::uint64_t seen = 0;
        for (;;) {
            int hz = 0;
            {
                std::unique_lock lock(mutex_);
                if (!streaming) {
                    wake_.wait(lock, [&] { return quit_ || starts_ != seen; });
                }
                if (quit_) {
                    return;
                }
                hz = hz_;
                if (starts_ != seen) {
                    seen = starts_;
                    if (hz == 0) {
                        hz = startedHz_;  // a tone stopped before this thread saw it
                    }
                }
            }
            if (!streaming) {
                api_.prepare(pcm_);
                streaming = true;
                silentChunks = 0;
            }
            wave.setFrequency(hz);
            wave.fill(block);
            if (!write(block)) {
                return;  // the device went away: silence from now on
            }
            if (hz == 0 && ++silentChunks >= kIdleChunks) {
                api_.drop(pcm_);
                streaming = false;
            } else if (hz != 0) {
                silentChunks = 0;
            }
        }
    }

    bool write(const std::array<std::int16_t, kChunk>& block) {
        std::size_t done = 0;
        while (done < block.size()) {
            long n = api_.writei(pcm_, block.data() + done, block.size() - done);
            if (n < 0) {
                if (api_.recover(pcm_, static_cast<int>(n), 1) < 0) {
                    return false;
                }
                continue;
            }
            done += static_cast<std::size_t>(n);
        }
        return true;
    }

    AlsaApi api_;
    AlsaApi::Pcm* pcm_;
    std::mutex mutex_;
    std::condition_variable wake_;
    int hz_ = 0;
    int startedHz_ = 0;
    std::uint64_t starts_ = 0;
    bool quit_ = false;
    std::thread thread_;
};

}  // namespace

std::unique_ptr<console::Speaker> openAudioSpeaker() {
    AlsaApi api;
    if (!api.load()) {
        return nullptr;
    }
    api.setErrorHandler(quietAlsa);
    AlsaApi::Pcm* pcm = nullptr;
    // Opened without blocking so that a busy device does not hang the start-up.
    if (api.open(&pcm, "default", AlsaApi::kStreamPlayback, AlsaApi::kOpenNonBlocking) < 0 ||
        pcm == nullptr) {
        api.unload();
        return nullptr;
    }
    if (api.nonblock(pcm, 0) < 0 ||
        api.setParams(pcm, AlsaApi::kFormatS16LittleEndian, AlsaApi::kAccessReadWriteInterleaved, 1,
                      AlsaSpeaker::kRate, 1, AlsaSpeaker::kLatencyMicros) < 0) {
        api.close(pcm);
        api.unload();
        return nullptr;
    }
    return std::make_unique<AlsaSpeaker>(api, pcm);
}

namespace {

// Opens the audio device (or, failing that, takes the bell) at the first tone.
class DeferredAudioSpeaker : public console::Speaker {
  public:
    DeferredAudioSpeaker(AudioOpener open, BellRinger ring)
        : open_(std::move(open)), ring_(std::move(ring)) {}
    void startTone(int hz) override {
        if (!speaker_) {
            speaker_ = open_ ? open_() : nullptr;
            if (!speaker_) {
                speaker_ = std::make_unique<BellSpeaker>(std::move(ring_));
            }
        }
        speaker_->startTone(hz);
    }
    void stop() override {
        if (speaker_) {
            speaker_->stop();
        }
    }

  private:
    AudioOpener open_;
    BellRinger ring_;
    std::unique_ptr<console::Speaker> speaker_;
};

}  // namespace

std::unique_ptr<console::Speaker> makeSpeaker(SoundMode mode, BellRinger ring,
                                              AudioOpener openAudio) {
    switch (mode) {
        case SoundMode::Off:
            return std::make_unique<console::SilentSpeaker>();
        case SoundMode::Bell:
            return std::make_unique<BellSpeaker>(std::move(ring));
        case SoundMode::Audio:
        case SoundMode::Auto:
            return std::make_unique<DeferredAudioSpeaker>(std::move(openAudio), std::move(ring));
    }
    return std::make_unique<console::Speaker>();
}

}  // namespace linesmith::platform
