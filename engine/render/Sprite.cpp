/*
 * Makes sprites from SVG text, PNG bytes or a file, keeping the encoded data as it came and
 * reading only the picture's size from it. Load picks FromSvg or FromPng by the path's extension;
 * each measures its data with its parser and passes it to Make, which fills in the object and
 * gives it an id. Unusable input ends in a logged error and null, and the sizes the parsers accept
 * run from 1 to 16384.
 */
#include "engine/render/Sprite.h"

#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/log/Log.h"

namespace engine {

namespace {

// The atomic counter keeps ids distinct even when sprites are made on several threads.
std::uint64_t NextSpriteId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

// Value of attribute `name` inside the tag text, or empty.
std::string Attribute(const std::string& tag, const std::string& name) {
    std::size_t pos = 0;
    while ((pos = tag.find(name, pos)) != std::string::npos) {
        // The name must follow a blank, or a longer name ending in it would match: in
        // `stroke-width="2" width="64"` the first hit for `width` follows a hyphen and is passed
        // over, so the result is 64.
        const bool boundary = pos > 0 && (std::isspace(static_cast<unsigned char>(tag[pos - 1])) != 0);
        std::size_t p = pos + name.size();
        while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
        if (boundary && p < tag.size() && tag[p] == '=') {
            ++p;
            while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
            if (p < tag.size() && (tag[p] == '"' || tag[p] == '\'')) {
                const char quote = tag[p];
                const std::size_t end = tag.find(quote, p + 1);
                // An unclosed quote gives the same empty result as a missing attribute.
                if (end == std::string::npos) return {};
                return tag.substr(p + 1, end - p - 1);
            }
        }
        pos += name.size();
    }
    return {};
}

// A length in pixels ("128", "128px", "128.5"); units other than px or none are not sizes we use.
bool ParseLength(const std::string& text, float& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    const float v = std::strtof(text.c_str(), &end);
    // Written as !(v > 0) so that NaN is refused along with zero and negative numbers.
    if (end == text.c_str() || !(v > 0) || !std::isfinite(v)) return false;
    // What strtof left unread is the unit: "128px" leaves "px" and passes, "50%" leaves "%" and is
    // refused, so the caller can fall back to the viewBox.
    const std::string unit(end);
    if (!unit.empty() && unit != "px") return false;
    out = v;
    return true;
}

}  // namespace

// Takes width and height when both are usable, and otherwise fills the gap from the viewBox. The
// outputs are written only once the size has passed the range check.
bool Sprite::ParseSvgSize(const std::string& svg, int& width, int& height) {
    const std::size_t start = svg.find("<svg");
    if (start == std::string::npos) return false;
    const std::size_t end = svg.find('>', start);
    if (end == std::string::npos) return false;
    const std::string tag = " " + svg.substr(start + 4, end - start - 4);
    float w = 0, h = 0;
    const bool hasW = ParseLength(Attribute(tag, "width"), w);
    const bool hasH = ParseLength(Attribute(tag, "height"), h);
    float vw = 0, vh = 0;
    bool hasViewBox = false;
    {
        float x = 0, y = 0;
        // The viewBox may separate its numbers with blanks or commas.
        std::string text = Attribute(tag, "viewBox");
        for (char& ch : text) {
            if (ch == ',') ch = ' ';
        }
        std::istringstream nums(text);
        // Fewer than four numbers, or a width or height that is not positive, counts as no
        // viewBox; this also keeps the divisions below from dividing by zero.
        if (nums >> x >> y >> vw >> vh) hasViewBox = vw > 0 && vh > 0 && std::isfinite(vw) && std::isfinite(vh);
    }
    if (!(hasW && hasH) && hasViewBox) {
        if (hasW) {
            // The missing side follows the viewBox's proportions: width 100 with a viewBox of 200
            // by 50 gives height 100 * 50 / 200 = 25.
            h = w * vh / vw;
        } else if (hasH) {
            w = h * vw / vh;
        } else {
            w = vw;
            h = vh;
        }
    } else if (!(hasW && hasH)) {
        return false;
    }
    // Refused while still a float: a size past the int range (width="24e8") has no integer form.
    constexpr float kLargest = 16384.0f;
    if (!(w > 0 && h > 0 && w <= kLargest && h <= kLargest)) return false;
    // Rounds up so a fractional edge still gets a whole pixel (128.5 becomes 129), while the small
    // subtraction keeps float noise such as 128.0005 at 128. A size below that margin rounds to 0
    // and is refused by the return.
    width = static_cast<int>(std::ceil(w - 1e-3f));
    height = static_cast<int>(std::ceil(h - 1e-3f));
    return width > 0 && height > 0;
}

bool Sprite::ParsePngSize(const std::string& bytes, int& width, int& height) {
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The size fields end at byte 24, so this check covers every read below.
    if (bytes.size() < 24) return false;
    for (int i = 0; i < 8; ++i) {
        if (static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]) != signature[i]) return false;
    }
    if (bytes.compare(12, 4, "IHDR") != 0) return false;
    // PNG stores numbers with the highest byte first: 00 00 02 1C gives 540. The cast to unsigned
    // char matters where char is signed, as a byte of 0x80 or more would otherwise set all the
    // higher bits.
    auto be32 = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    const std::uint32_t w = be32(16), h = be32(20);
    // Checked while still unsigned, so a huge value cannot turn negative in the cast to int.
    if (w == 0 || h == 0 || w > 16384 || h > 16384) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

std::shared_ptr<Sprite> Sprite::Make(Format format, std::string data, int width, int height, float pixelsPerUnit,
                                     Vector2 pivot, Vector4 border) {
    std::shared_ptr<Sprite> s(new Sprite());
    s->mId = NextSpriteId();
    s->mFormat = format;
    s->mData = std::move(data);
    s->mWidth = width;
    s->mHeight = height;
    s->mPivot = pivot;
    // A zero or negative scale falls back to 100, as does NaN, which fails the comparison.
    s->mPixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    s->mBorder = border;
    return s;
}

std::shared_ptr<Sprite> Sprite::FromSvg(std::string svgText, float pixelsPerUnit, Vector2 pivot, Vector4 border) {
    int w = 0, h = 0;
    // The size must be read before the text is moved into Make.
    if (!ParseSvgSize(svgText, w, h)) {
        Log::Error("Sprite: SVG has no usable width/height or viewBox");
        return nullptr;
    }
    return Make(Format::Svg, std::move(svgText), w, h, pixelsPerUnit, pivot, border);
}

std::shared_ptr<Sprite> Sprite::FromPng(std::vector<std::uint8_t> pngBytes, float pixelsPerUnit, Vector2 pivot,
                                        Vector4 border) {
    std::string data(pngBytes.begin(), pngBytes.end());
    int w = 0, h = 0;
    if (!ParsePngSize(data, w, h)) {
        Log::Error("Sprite: data is not a PNG picture");
        return nullptr;
    }
    return Make(Format::Png, std::move(data), w, h, pixelsPerUnit, pivot, border);
}

std::shared_ptr<Sprite> Sprite::Load(const std::string& path, float pixelsPerUnit, Vector2 pivot, Vector4 border) {
    // Binary mode keeps the bytes unchanged; newline translation on some platforms would damage a
    // PNG.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("Sprite: cannot read " + path);
        return nullptr;
    }
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Ignores case in the path only, so `ext` must be given in lower case: "A.PNG" matches ".png".
    auto endsWith = [&](const char* ext) {
        const std::size_t n = std::char_traits<char>::length(ext);
        if (path.size() < n) return false;
        for (std::size_t i = 0; i < n; ++i) {
            if (std::tolower(static_cast<unsigned char>(path[path.size() - n + i])) != ext[i]) return false;
        }
        return true;
    };
    std::shared_ptr<Sprite> s;
    if (endsWith(".svg")) {
        s = FromSvg(std::move(data), pixelsPerUnit, pivot, border);
    } else if (endsWith(".png")) {
        s = FromPng(std::vector<std::uint8_t>(data.begin(), data.end()), pixelsPerUnit, pivot, border);
    } else {
        Log::Error("Sprite: " + path + " is neither .svg nor .png");
        return nullptr;
    }
    // FromSvg and FromPng have already logged the reason but do not know the path, so this line
    // adds it.
    if (!s) {
        Log::Error("Sprite: cannot use " + path);
        return nullptr;
    }
    // The name is set only here; sprites made directly from text or bytes do not get one.
    s->mName = path;
    return s;
}

}  // namespace engine
