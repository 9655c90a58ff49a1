// The OpenAL output, heard for real: OpenAL's wave-file writer stands in
// for a sound card, in a fresh process so that it reads its own settings.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/runtime.hpp"
#include "platform/audio.hpp"
#include "platform/store.hpp"

namespace fd {
namespace {

// Plays the horn for a little under a second on the device and exits:
// 0 when done, 2 when no device opened.
[[noreturn]] void playHornOnDevice(float master) {
    if (!initAudio(true)) std::_Exit(2);
    setMasterVolume(master);
    {
        auto store = Store::memory();
        Runtime rt(*store, 1);
        AudioSource* horn = nullptr;
        rt.registerScene(0, "t", [&](Scene& s) { horn = &s.create("sound1").add<AudioSource>("carhorn"); });
        rt.loadScene(0);
        rt.frame(1 / 60.f);
        horn->play();
        for (int i = 0; i < 48; ++i) {
            rt.frame(1 / 60.f);
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
    }
    shutdownAudio();
    std::_Exit(0);
}

uint32_t le(const std::string& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
}

// The RMS level of a WAV file of 16-bit or float samples; -1 when it cannot be read.
double wavLevel(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::string b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return -1;
    int format = 0, bits = 0;
    for (size_t at = 12; at + 8 <= b.size();) {
        const std::string id = b.substr(at, 4);
        const size_t size = std::min<size_t>(le(b, at + 4, 4), b.size() - at - 8);
        const size_t body = at + 8;
        if (id == "fmt " && size >= 16) {
            format = static_cast<int>(le(b, body, 2));
            bits = static_cast<int>(le(b, body + 14, 2));
            if (format == 0xFFFE && size >= 26) format = static_cast<int>(le(b, body + 24, 2));
        } else if (id == "data") {
            double sum = 0;
            size_t n = 0;
            for (size_t i = body; i + bits / 8 <= body + size; i += bits / 8, ++n) {
                double v = 0;
                if (format == 1 && bits == 16) v = static_cast<int16_t>(le(b, i, 2)) / 32768.0;
                else if (format == 3 && bits == 32) {
                    uint32_t u = le(b, i, 4);
                    float fl;
                    std::memcpy(&fl, &u, 4);
                    v = fl;
                } else return -1;
                sum += v * v;
            }
            return n ? std::sqrt(sum / n) : 0;
        }
        at = body + size + (size & 1);
    }
    return -1;
}

class AudioOpenAlTest : public ::testing::Test {
protected:
    // Runs the horn in a child process writing to a wave file; returns its level.
    double hornLevel(float master, const char* tag) {
        const std::string dir = ::testing::TempDir();
        const std::string wav = dir + "fd_audio_" + tag + ".wav";
        const std::string conf = dir + "fd_audio_" + tag + ".conf";
        std::ofstream(conf) << "[general]\ndrivers=wave\n[wave]\nfile=" << wav << "\n";
        std::remove(wav.c_str());
        setenv("ALSOFT_CONF", conf.c_str(), 1);
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        EXPECT_EXIT(playHornOnDevice(master), ::testing::ExitedWithCode(0), "");
        unsetenv("ALSOFT_CONF");
        return wavLevel(wav);
    }
};

TEST_F(AudioOpenAlTest, DevicePlaysTheSourceAndHonoursTheMasterVolume) {
    const double loud = hornLevel(1, "loud");
    const double muted = hornLevel(0, "muted");
    EXPECT_GT(loud, 0.01);
    EXPECT_GE(muted, 0);
    EXPECT_LT(muted, 1e-4);
}

}  // namespace
}  // namespace fd
