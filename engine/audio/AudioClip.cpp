#include "engine/audio/AudioClip.h"

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/log/Log.h"

namespace engine {

namespace {

// An OGG page header is at most 27 + 255 bytes and a page at most 64 KiB: a tail of this size holds
// the start of the last page.
constexpr std::size_t kOggTail = 65536 + 512;
constexpr std::size_t kHead = 4096;

std::uint64_t NextId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

std::uint32_t U32(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint64_t U64(const std::uint8_t* p) { return U32(p) | (std::uint64_t(U32(p + 4)) << 32); }

bool IsWav(const std::vector<std::uint8_t>& b) {
    return b.size() >= 12 && std::memcmp(b.data(), "RIFF", 4) == 0 && std::memcmp(b.data() + 8, "WAVE", 4) == 0;
}
bool IsOgg(const std::vector<std::uint8_t>& b) { return b.size() >= 4 && std::memcmp(b.data(), "OggS", 4) == 0; }

// Reads `n` bytes at `offset` into `out`; false when fewer are there.
using RangeReader = std::function<bool(std::uint64_t offset, std::size_t n, std::vector<std::uint8_t>& out)>;

// Walks the RIFF chunk headers to the data chunk; its size over the format's byte rate is the length.
double WavLength(const RangeReader& read, std::uint64_t size) {
    std::uint32_t byteRate = 0;
    std::uint64_t pos = 12;
    std::vector<std::uint8_t> hdr;
    while (pos + 8 <= size && read(pos, 8, hdr)) {
        const std::uint32_t chunk = U32(hdr.data() + 4);
        if (std::memcmp(hdr.data(), "fmt ", 4) == 0 && chunk >= 16) {
            std::vector<std::uint8_t> fmt;
            if (read(pos + 8, 16, fmt)) byteRate = U32(fmt.data() + 8);
        } else if (std::memcmp(hdr.data(), "data", 4) == 0) {
            if (byteRate == 0) return -1;
            // A writer that streamed may leave the size open (0 or all ones); then use what is there.
            std::uint64_t dataSize = chunk;
            const std::uint64_t available = size - (pos + 8);
            if (chunk == 0 || chunk == 0xFFFFFFFFu || dataSize > available) dataSize = available;
            return static_cast<double>(dataSize) / byteRate;
        }
        pos += 8 + std::uint64_t{chunk} + (chunk & 1);  // chunks are padded to even sizes
    }
    return -1;
}

// Sample rate (and Opus pre-skip) from the identification packet in the first page.
bool OggRate(const std::vector<std::uint8_t>& b, double& rate, std::uint64_t& preSkip) {
    if (b.size() < 27 || !IsOgg(b)) return false;
    const std::size_t segments = b[26];
    const std::size_t body = 27 + segments;
    if (b.size() < body + 19) return false;
    const std::uint8_t* p = b.data() + body;
    if (p[0] == 1 && std::memcmp(p + 1, "vorbis", 6) == 0 && b.size() >= body + 16) {
        rate = U32(p + 12);
        preSkip = 0;
        return rate > 0;
    }
    if (std::memcmp(p, "OpusHead", 8) == 0) {
        rate = 48000;  // Opus granule positions always count 48 kHz samples
        preSkip = U16(p + 10);
        return true;
    }
    return false;
}

double OggLength(const std::vector<std::uint8_t>& head, const std::vector<std::uint8_t>& tail) {
    double rate = 0;
    std::uint64_t preSkip = 0;
    if (!OggRate(head, rate, preSkip)) return -1;
    const std::uint32_t serial = U32(head.data() + 14);
    // Walk back to the last page whose granule position counts audio samples.
    for (std::size_t i = tail.size() >= 27 ? tail.size() - 27 + 1 : 0; i-- > 0;) {
        const std::uint8_t* p = tail.data() + i;
        // The capture pattern can turn up inside packet data by chance: also require our stream's serial.
        if (std::memcmp(p, "OggS", 4) != 0 || p[4] != 0 || U32(p + 14) != serial) continue;
        const std::uint64_t granule = U64(p + 6);
        // -1 marks a page where no packet ends; 0 is a header page: neither tells the length.
        if (granule == ~std::uint64_t{0} || granule == 0) continue;
        if (granule < preSkip) return 0;
        return static_cast<double>(granule - preSkip) / rate;
    }
    return -1;
}

bool ReadRange(std::ifstream& in, std::uint64_t offset, std::size_t n, std::vector<std::uint8_t>& out) {
    out.resize(n);
    in.clear();
    in.seekg(static_cast<std::streamoff>(offset));
    in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(n));
    out.resize(static_cast<std::size_t>(in.gcount()));
    return in.gcount() == static_cast<std::streamsize>(n);
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    std::ifstream in(path, std::ios::binary);
    if (ec || !in) {
        Log::Error("[AudioClip] cannot read \"" + path + "\"");
        return nullptr;
    }
    std::vector<std::uint8_t> head;
    ReadRange(in, 0, static_cast<std::size_t>(std::min<std::uintmax_t>(size, kHead)), head);
    const bool wav = IsWav(head), ogg = IsOgg(head);
    if (!wav && !ogg) {
        Log::Error("[AudioClip] \"" + path + "\" is neither WAV nor OGG");
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->mId = NextId();
    clip->mFormat = ogg ? Format::Ogg : Format::Wav;
    clip->mPath = path;
    clip->mName = std::filesystem::path(path).stem().string();
    if (wav) {
        const RangeReader read = [&in](std::uint64_t offset, std::size_t n, std::vector<std::uint8_t>& out) {
            return ReadRange(in, offset, n, out);
        };
        clip->mLength = WavLength(read, size);
    } else {
        std::vector<std::uint8_t> tail;
        const std::uint64_t tailSize = std::min<std::uint64_t>(size, kOggTail);
        ReadRange(in, size - tailSize, static_cast<std::size_t>(tailSize), tail);
        clip->mLength = OggLength(head, tail);
    }
    if (!clip->HasLength()) Log::Warning("[AudioClip] length of \"" + path + "\" is unknown");
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromBytes(std::string name, std::vector<std::uint8_t> bytes) {
    const bool wav = IsWav(bytes), ogg = IsOgg(bytes);
    if (!wav && !ogg) {
        Log::Error("[AudioClip] \"" + name + "\" is neither WAV nor OGG");
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->mId = NextId();
    clip->mFormat = ogg ? Format::Ogg : Format::Wav;
    clip->mName = std::move(name);
    if (ogg) {
        clip->mLength = OggLength(bytes, bytes);
    } else {
        const RangeReader read = [&bytes](std::uint64_t offset, std::size_t n, std::vector<std::uint8_t>& out) {
            if (offset + n > bytes.size()) return false;
            out.assign(bytes.begin() + static_cast<std::ptrdiff_t>(offset), bytes.begin() + static_cast<std::ptrdiff_t>(offset + n));
            return true;
        };
        clip->mLength = WavLength(read, bytes.size());
    }
    clip->mBytes = std::move(bytes);
    return clip;
}

}  // namespace engine
