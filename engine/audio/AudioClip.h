#pragma once

#include "engine/core/AssetFieldTraits.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/FieldTraits.h"

namespace engine {

/// A sound: a WAV or OGG file named by its path, or the same bytes held in memory. The clip holds
/// no platform object; the audio device decodes it when it is first played. Its length comes from the
/// WAV header, or from the last granule position of an Ogg Vorbis or Opus stream.
class AudioClip {
public:
    /// Container format of the data.
    enum class Format : std::uint8_t { Wav, Ogg };

    /// A clip for a file; null (with an error line) when it cannot be read or is neither WAV nor OGG.
    static std::shared_ptr<AudioClip> Load(const std::string& path);
    /// A clip over bytes in memory; `name` is shown in logs and recordings. Null (with an error line)
    /// when the bytes are neither WAV nor OGG.
    static std::shared_ptr<AudioClip> FromBytes(std::string name, std::vector<std::uint8_t> bytes);

    /// Unique id of this clip (device caches key on it).
    std::uint64_t Id() const { return mId; }
    /// WAV or OGG.
    Format GetFormat() const { return mFormat; }
    /// The file path, or empty for a clip over bytes.
    const std::string& Path() const { return mPath; }
    /// The bytes, or empty for a clip over a file.
    const std::vector<std::uint8_t>& Bytes() const { return mBytes; }
    /// Name for logs and recordings: the file name without folder and extension, or the given name.
    const std::string& Name() const { return mName; }
    /// True when the length is known.
    bool HasLength() const { return mLength >= 0; }
    /// Length in seconds; negative when unknown.
    double Length() const { return mLength; }

private:
    AudioClip() = default;
    std::uint64_t mId = 0;
    Format mFormat = Format::Wav;
    std::string mPath;
    std::vector<std::uint8_t> mBytes;
    std::string mName;
    double mLength = -1;
};

/// An audio clip field in a prefab is an asset reference: { "asset": "sounds/click.wav" } or null.
inline constexpr char kAudioAssetKind[] = "audio";
template <>
struct FieldTraits<std::shared_ptr<AudioClip>> : AssetFieldTraits<AudioClip, kAudioAssetKind> {};

}  // namespace engine
