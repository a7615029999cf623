/*
 * Tests decodeOgg on files the test encodes itself with libvorbis, in a temporary folder of its
 * own. writeOgg feeds a Signal to the encoder chunk by chunk, writePackets turns finished blocks
 * into packets, and writePages moves full pages into the file. Vorbis is lossy, so results are
 * judged by length, level, pitch and signal-to-noise ratio instead of equal samples. The last test
 * checks that unusable input yields no samples and an error that names the path.
 */
#include "platform/sdl/ogg_decoder.hpp"

#include <gtest/gtest.h>
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/asset_folder.hpp"
#include "platform/sdl/wav_decoder.hpp"

namespace hg {
namespace {

// The rate asked of the decoders; a file at another rate, such as the 22050 case, must come back
// resampled to it.
constexpr int kMixRate = 44100;
constexpr double kPi = 3.14159265358979323846;

// The sample of `channel` at frame `frame`.
using Signal = std::function<float(int channel, int frame)>;

void writePages(ogg_stream_state& stream, std::ofstream& out, bool flush) {
    ogg_page page;
    // ogg_stream_pageout gives a page only once enough data has gathered, while ogg_stream_flush
    // forces out what is waiting. Both return 0 when there is nothing to give, which ends the
    // loop. The page points into the stream's own memory, so it is written before the next call.
    while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
        out.write(reinterpret_cast<const char*>(page.header), page.header_len);
        out.write(reinterpret_cast<const char*>(page.body), page.body_len);
    }
}

void writePackets(vorbis_dsp_state& dsp, vorbis_block& block, ogg_stream_state& stream,
                  std::ofstream& out) {
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
        // No packet is taken here: the block goes through the bitrate manager, and
        // vorbis_bitrate_flushpacket hands out the packets.
        vorbis_analysis(&block, nullptr);
        vorbis_bitrate_addblock(&block);
        ogg_packet packet;
        while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
            ogg_stream_packetin(&stream, &packet);
            writePages(stream, out, false);
        }
    }
}

// Encodes `frames` frames of the signal into an Ogg Vorbis file, as oggenc does.
void writeOgg(const std::string& path, int channels, int rate, int frames, const Signal& signal) {
    vorbis_info info;
    vorbis_info_init(&info);
    // ASSERT_EQ needs a function returning void, and a failure leaves only writeOgg, not the test
    // that called it.
    ASSERT_EQ(vorbis_encode_init_vbr(&info, channels, rate, 0.5f), 0);
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    // The serial number tells apart logical streams in one file; with a single stream the value is
    // arbitrary.
    ogg_stream_init(&stream, 7);
    std::ofstream out(path, std::ios::binary);
    ogg_packet head, commentHead, codeHead;
    vorbis_analysis_headerout(&dsp, &comment, &head, &commentHead, &codeHead);
    ogg_stream_packetin(&stream, &head);
    ogg_stream_packetin(&stream, &commentHead);
    ogg_stream_packetin(&stream, &codeHead);
    // Flushed so that the audio starts on a fresh page, as the Vorbis format requires after its
    // three headers.
    writePages(stream, out, true);
    constexpr int kChunk = 1024;
    for (int at = 0; at < frames; at += kChunk) {
        // The last chunk may be short: 44100 frames make 43 chunks of 1024 and one of 68.
        const int n = std::min(kChunk, frames - at);
        float** buffer = vorbis_analysis_buffer(&dsp, n);
        for (int c = 0; c < channels; ++c) {
            for (int i = 0; i < n; ++i) buffer[c][i] = signal(c, at + i);
        }
        vorbis_analysis_wrote(&dsp, n);
        writePackets(dsp, block, stream, out);
    }
    // Zero frames tells the encoder that the signal has ended. It then releases the blocks it was
    // holding back, and the end position lets a decoder trim the padding, on which the exact
    // length check in AGameSoundDecodesLikeItsWav relies.
    vorbis_analysis_wrote(&dsp, 0);
    writePackets(dsp, block, stream, out);
    writePages(stream, out, true);
    // Cleared in reverse order of set-up, since the block refers to the dsp state and that to the
    // info.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
}

float sine(double hertz, int rate, int frame, float amplitude) {
    return amplitude * static_cast<float>(std::sin(2 * kPi * hertz * frame / rate));
}

// Root mean square over from up to but not including to; the range must not be empty, as its
// length is the divisor.
double rms(const std::vector<float>& samples, std::size_t from, std::size_t to) {
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(samples[i]) * samples[i];
    return std::sqrt(sum / static_cast<double>(to - from));
}

// Upward zero crossings a second, away from the ends.
double frequency(const std::vector<float>& samples, int rate) {
    const std::size_t from = samples.size() / 10, to = samples.size() * 9 / 10;
    int crossings = 0;
    // Counts one crossing a cycle. For 440 Hz at 44100, the middle 35280 samples hold about 352
    // crossings, and 352 × 44100 / 35280 = 440.
    for (std::size_t i = from + 1; i < to; ++i) crossings += samples[i - 1] < 0 && samples[i] >= 0;
    return crossings * static_cast<double>(rate) / static_cast<double>(to - from);
}

class OggDecoderTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's files.
        folder = std::filesystem::temp_directory_path() /
                 ("hg-ogg-" + std::to_string(static_cast<long long>(getpid())));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::string file(const std::string& name) const { return (folder / name).string(); }

    std::filesystem::path folder;
};

struct ToneCase {
    const char* name;
    int channels;
    int rate;
    float rightSign;   // the right channel is the left one times this
    // A sine of amplitude 0.5 has an RMS of 0.5 / √2, about 0.354; a right channel of opposite
    // sign averages with the left to 0.
    double wantedRms;  // of the mono result
};

// One second of a 440 Hz tone of amplitude 0.5: mono, stereo at half the mixer's rate, and a
// stereo pair out of phase, which the averaging cancels.
TEST_F(OggDecoderTest, DecodesToMonoAtTheMixersRate) {
    const ToneCase cases[] = {{"mono 44.1 kHz", 1, 44100, 1, 0.5 / std::sqrt(2.0)},
                              {"stereo 22.05 kHz", 2, 22050, 1, 0.5 / std::sqrt(2.0)},
                              {"stereo out of phase", 2, 44100, -1, 0}};
    for (const ToneCase& c : cases) {
        const std::string path = file(std::string(c.name) + ".ogg");
        writeOgg(path, c.channels, c.rate, c.rate, [&](int channel, int frame) {
            return sine(440, c.rate, frame, 0.5f) * (channel == 0 ? 1 : c.rightSign);
        });
        std::string error;
        auto pcm = decodeOgg(path, kMixRate, error);
        ASSERT_TRUE(pcm) << c.name << ": " << error;
        const auto& s = pcm->samples;
        // Resampling may change the length slightly, so 1 %, 441 samples, is allowed either way.
        EXPECT_NEAR(static_cast<double>(s.size()), kMixRate, kMixRate * 0.01) << c.name;
        EXPECT_NEAR(rms(s, s.size() / 10, s.size() * 9 / 10), c.wantedRms, 0.02) << c.name;
        // The cancelled pair leaves only coding noise, which has no pitch to measure.
        if (c.wantedRms > 0) {
            EXPECT_NEAR(frequency(s, kMixRate), 440, 5) << c.name;
        }
    }
}

// A game sound through the encoder decodes to what its WAV decodes to, sample for sample.
TEST_F(OggDecoderTest, AGameSoundDecodesLikeItsWav) {
    std::string error;
    auto wav = decodeWav(assetPath("sound/explosion.wav"), kMixRate, error);
    ASSERT_TRUE(wav) << error;
    const std::vector<float>& original = wav->samples;
    const std::string path = file("explosion.ogg");
    writeOgg(path, 1, kMixRate, static_cast<int>(original.size()),
             [&](int, int frame) { return original[static_cast<std::size_t>(frame)]; });
    auto ogg = decodeOgg(path, kMixRate, error);
    ASSERT_TRUE(ogg) << error;
    ASSERT_EQ(ogg->samples.size(), original.size());
    double signal = 0, noise = 0;
    for (std::size_t i = 0; i < original.size(); ++i) {
        signal += static_cast<double>(original[i]) * original[i];
        const double d = static_cast<double>(ogg->samples[i]) - original[i];
        noise += d * d;
    }
    // A silent clip would make the ratio below meaningless.
    ASSERT_GT(signal, 0);
    // 15 dB means the error carries less than about 1/32 of the signal's energy. Samples are
    // compared index by index, so a shift in time would count as error too.
    EXPECT_GT(10 * std::log10(signal / noise), 15.0);  // lossy, but the same sound in place
}

TEST_F(OggDecoderTest, WhatIsNotOggVorbisIsRefusedWithItsReason) {
    const std::string wavPath = assetPath("sound/explosion.wav");
    const std::string missing = file("missing.ogg");
    const std::string cut = file("cut.ogg");
    writeOgg(file("whole.ogg"), 1, kMixRate, kMixRate / 2,
             [](int, int frame) { return sine(220, kMixRate, frame, 0.3f); });
    std::ifstream whole(file("whole.ogg"), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(whole)), std::istreambuf_iterator<char>());
    // The first page has a 28-byte header and a 30-byte identification packet, so 40 bytes end 12
    // bytes into that packet. The temporary stream closes at the end of this statement, so the
    // file is complete before it is decoded.
    std::ofstream(cut, std::ios::binary) << bytes.substr(0, 40);  // inside the first header
    for (const std::string& path : {wavPath, missing, cut}) {
        std::string error;
        EXPECT_FALSE(decodeOgg(path, kMixRate, error)) << path;
        EXPECT_NE(error.find(path), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace hg
