/*
 * Loads sounds from disk and from memory and compares the length AudioClip reports with one worked
 * out from sample counts. The packaged files go through both Load and FromBytes, while MakeWav
 * builds small WAVs byte by byte so that single header details can be varied. The last test
 * separates input that is refused, giving a null clip and a log line, from input that is accepted
 * but has no known length.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/audio/AudioClip.h"
#include "engine/log/Log.h"

using namespace engine;

namespace {

std::string Asset(const std::string& name) { return std::string(QUARROW_SOURCE_DIR) + "/assets/sounds/" + name; }

std::vector<std::uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Appends v with its lowest byte first, as RIFF sizes and rates are stored: 16 becomes 10 00 00 00
// in hex.
void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void PutTag(std::vector<std::uint8_t>& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

// A 16-bit mono WAV at `rate` with `samples` samples, optionally a LIST chunk of odd size before the data.
std::vector<std::uint8_t> MakeWav(std::uint32_t rate, std::uint32_t samples, bool listChunk, bool openSize) {
    std::vector<std::uint8_t> b;
    PutTag(b, "RIFF");
    // The RIFF size stays 0 in every WAV built here, so the lengths expected below must come from
    // the chunks and the bytes present.
    Put32(b, 0);
    PutTag(b, "WAVE");
    PutTag(b, "fmt ");
    Put32(b, 16);
    b.insert(b.end(), {1, 0, 1, 0});  // PCM, mono
    Put32(b, rate);
    // Bytes per second: one channel of two-byte samples, so 16000 Hz gives 32000.
    Put32(b, rate * 2);
    b.insert(b.end(), {2, 0, 16, 0});
    if (listChunk) {
        PutTag(b, "LIST");
        Put32(b, 5);
        // RIFF chunks start on even offsets, so the pad byte follows but is not counted in the
        // size of 5. A reader that forgets it looks for the data tag one byte too early.
        b.insert(b.end(), {'I', 'N', 'F', 'O', 'x', 0});  // 5 bytes + pad
    }
    PutTag(b, "data");
    Put32(b, openSize ? 0 : samples * 2);
    b.resize(b.size() + samples * 2, 0);
    return b;
}

class AudioClipTest : public ::testing::Test {
protected:
    // Only the console output is switched off; lines are still counted, which the refusal test
    // relies on.
    void SetUp() override { Log::SetConsoleEnabled(false); }
    void TearDown() override { Log::SetConsoleEnabled(true); }
};

}  // namespace

TEST_F(AudioClipTest, LengthsOfThePackagedSounds) {
    struct Case {
        const char* file;
        AudioClip::Format format;
        double seconds;
    };
    const Case cases[] = {
        {"click.wav", AudioClip::Format::Wav, 1984.0 / 44100},
        {"win.wav", AudioClip::Format::Wav, 63945.0 / 44100},
        {"eraser_loop.wav", AudioClip::Format::Wav, 1.0},
        {"music_loop.ogg", AudioClip::Format::Ogg, 32.0},
    };
    for (const Case& c : cases) {
        auto fromFile = AudioClip::Load(Asset(c.file));
        ASSERT_NE(fromFile, nullptr) << c.file;
        EXPECT_EQ(fromFile->GetFormat(), c.format) << c.file;
        EXPECT_NEAR(fromFile->Length(), c.seconds, 1e-6) << c.file;
        EXPECT_EQ(fromFile->Path(), Asset(c.file));
        EXPECT_TRUE(fromFile->Bytes().empty());
        EXPECT_EQ(fromFile->Name() + (c.format == AudioClip::Format::Ogg ? ".ogg" : ".wav"), c.file);

        auto fromBytes = AudioClip::FromBytes(c.file, ReadAll(Asset(c.file)));
        ASSERT_NE(fromBytes, nullptr) << c.file;
        EXPECT_NEAR(fromBytes->Length(), c.seconds, 1e-6) << c.file;
        EXPECT_TRUE(fromBytes->Path().empty());
        // Two clips made from the same sound still get different ids.
        EXPECT_NE(fromBytes->Id(), fromFile->Id());
    }
}

TEST_F(AudioClipTest, WavChunksAndOpenSizes) {
    struct Case {
        const char* name;
        bool list, openSize;
        std::size_t cut;  // bytes cut off the end
        double seconds;
    };
    const Case cases[] = {
        {"plain", false, false, 0, 0.5},
        {"metadata before data", true, false, 0, 0.5},
        {"size left open", false, true, 0, 0.5},
        {"truncated data uses what is there", false, false, 8000, 0.25},
    };
    for (const Case& c : cases) {
        auto bytes = MakeWav(16000, 8000, c.list, c.openSize);
        // Cuts the samples but leaves the header as it was: it still promises 16000 bytes, 8000
        // remain, and those 4000 samples at 16000 Hz last 0.25 s.
        bytes.resize(bytes.size() - c.cut);
        auto clip = AudioClip::FromBytes(c.name, bytes);
        ASSERT_NE(clip, nullptr) << c.name;
        EXPECT_NEAR(clip->Length(), c.seconds, 1e-9) << c.name;
    }
}

TEST_F(AudioClipTest, BadDataIsRefusedOrOfUnknownLength) {
    const std::uint64_t before = Log::LineCount();
    EXPECT_EQ(AudioClip::Load(Asset("no_such.wav")), nullptr);
    EXPECT_EQ(AudioClip::FromBytes("text", {'h', 'e', 'l', 'l', 'o'}), nullptr);
    EXPECT_EQ(AudioClip::FromBytes("empty", {}), nullptr);
    // The missing file, the text and the empty input add three lines together, so a silent refusal
    // or a doubled message fails here.
    EXPECT_EQ(Log::LineCount(), before + 3);

    // A WAV without a format chunk, and an OGG stream holding only its first page.
    std::vector<std::uint8_t> noFmt;
    PutTag(noFmt, "RIFF");
    Put32(noFmt, 0);
    PutTag(noFmt, "WAVE");
    PutTag(noFmt, "data");
    Put32(noFmt, 4);
    Put32(noFmt, 0);
    // The RIFF and WAVE tags are enough for a clip to be made, but without a format chunk there is
    // no rate to turn the data size into seconds.
    auto clip = AudioClip::FromBytes("nofmt", noFmt);
    ASSERT_NE(clip, nullptr);
    EXPECT_FALSE(clip->HasLength());

    auto ogg = ReadAll(Asset("music_loop.ogg"));
    // A 27-byte page header, one segment length and the 30-byte Vorbis identification packet make
    // 58 bytes.
    ogg.resize(58);  // the identification page only
    auto head = AudioClip::FromBytes("head", ogg);
    ASSERT_NE(head, nullptr);
    EXPECT_FALSE(head->HasLength());
}
