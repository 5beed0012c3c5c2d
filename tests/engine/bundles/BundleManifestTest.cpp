/*
 * Checks manifests in two stages: first the text form, then a bundle file held against a parsed
 * manifest. The parse test runs a table of texts that are accepted or refused with a reason. The
 * file tests load two bundle and manifest pairs from the source tree, write whole or altered bytes
 * to one temporary file and compare the problem text that VerifyFile returns, where an empty
 * string means the bundle is accepted.
 */
#include "engine/bundles/BundleManifest.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Sixty-four hex digits. The parse test needs only this form, since it compares the digest with no
// bundle bytes.
const std::string kSha = "af094aa3b8ce1e2cca7289a466b81e879c1cbd67eb1bf9a0e800c6cf1d5b1777";

// Manifests come from a server: anything but the exact form is refused with one line, and nothing in
// them can make the game accept a bundle over 64 MB or read more than 64 KB of text.
TEST(BundleManifestTest, ParsesTheExactFormAndRefusesEverythingElseWithOneLine) {
    // The valid baseline. Many rows below differ from it in one line that is changed, missing or
    // repeated, so a wrong outcome points to one rule.
    const std::string good = "QuarrowBundle 1\nsize: 5747\nsha256: " + kSha + "\nassets: lvl_016_cat\n";
    // The size limit is tested on both sides: 64 * 1024 * 1024 = 67108864 is accepted and 67108865
    // is refused. The 23-digit size must be refused too, not wrapped round to a small number that
    // would pass.
    const struct {
        const char* name;
        std::string text;
        bool ok;
    } cases[] = {
        {"shipped form", good, true},
        {"no final line feed", good.substr(0, good.size() - 1), true},
        {"upper-case digest", "QuarrowBundle 1\nsize: 5747\nsha256: " + std::string(64, 'A') + "\n", true},
        {"unknown key ignored", good + "built: 2026\n", true},
        {"no assets line", "QuarrowBundle 1\nsize: 5747\nsha256: " + kSha + "\n", true},
        {"empty", "", false},
        {"html page", "<!DOCTYPE html>\n<html><body>Sign in</body></html>\n", false},
        {"wrong header", "QuarrowBundle 2\nsize: 5747\nsha256: " + kSha + "\n", false},
        {"no size", "QuarrowBundle 1\nsha256: " + kSha + "\n", false},
        {"no digest", "QuarrowBundle 1\nsize: 5747\n", false},
        {"size zero", "QuarrowBundle 1\nsize: 0\nsha256: " + kSha + "\n", false},
        {"size over 64 MB", "QuarrowBundle 1\nsize: 67108865\nsha256: " + kSha + "\n", false},
        {"size 64 MB", "QuarrowBundle 1\nsize: 67108864\nsha256: " + kSha + "\n", true},
        {"size overflowing", "QuarrowBundle 1\nsize: 99999999999999999999999\nsha256: " + kSha + "\n", false},
        {"negative size", "QuarrowBundle 1\nsize: -1\nsha256: " + kSha + "\n", false},
        {"size with words", "QuarrowBundle 1\nsize: lots\nsha256: " + kSha + "\n", false},
        {"short digest", "QuarrowBundle 1\nsize: 5747\nsha256: abc\n", false},
        {"digest not hex", "QuarrowBundle 1\nsize: 5747\nsha256: " + std::string(64, 'z') + "\n", false},
        {"size twice", "QuarrowBundle 1\nsize: 1\nsize: 5747\nsha256: " + kSha + "\n", false},
        {"carriage returns", "QuarrowBundle 1\r\nsize: 5747\r\nsha256: " + kSha + "\r\n", false},
        {"control character", "QuarrowBundle 1\nsize: 5747\nsha256: " + kSha + "\nassets: a\x01\n", false},
        {"line without key", "QuarrowBundle 1\nsize: 5747\nsha256: " + kSha + "\njunk\n", false},
        {"empty line inside", "QuarrowBundle 1\n\nsize: 5747\nsha256: " + kSha + "\n", false},
        {"over 64 KB", good + "note: " + std::string(70 * 1024, 'x') + "\n", false},
    };
    for (const auto& c : cases) {
        // Adds the row's name to failures inside this pass; the checks themselves do not print it.
        SCOPED_TRACE(c.name);
        std::string why;
        const auto m = BundleManifest::Parse(c.text, &why);
        ASSERT_EQ(m.has_value(), c.ok) << why;
        if (!c.ok) {
            // A refusal has to give a reason, and the reason must contain no line feed.
            EXPECT_FALSE(why.empty());
            EXPECT_EQ(why.find('\n'), std::string::npos);
        }
    }
    // The rows check only whether a text is accepted; here the values taken from it are compared
    // as well.
    const auto m = BundleManifest::Parse(good);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->size, 5747u);
    EXPECT_EQ(m->sha256, kSha);
    EXPECT_EQ(m->assets, std::vector<std::string>{"lvl_016_cat"});
    // The text that ToText writes must parse again and come out the same the second time.
    EXPECT_EQ(BundleManifest::Parse(m->ToText())->ToText(), m->ToText());
}

// Holds the two pairs in memory and a scratch folder for each test. The source bundles are only
// read; altered bytes go to the scratch file.
class BundleManifestFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        mDir = fs::temp_directory_path() / ("quarrow-manifest-" + std::to_string(::getpid()));
        fs::create_directories(mDir);
        // The build has to define QUARROW_SOURCE_DIR as the root of the source tree.
        const fs::path scenes = fs::path(QUARROW_SOURCE_DIR) / "server/StreamingAssets/Android/bundles/scenes";
        mCat = Read(scenes / "lvl_016_cat");
        mCatManifest = *BundleManifest::Parse(Read(scenes / "lvl_016_cat.manifest"));
        mOther = Read(scenes / "lvl_017_letter_s");
        mOtherManifest = *BundleManifest::Parse(Read(scenes / "lvl_017_letter_s.manifest"));
    }
    void TearDown() override { fs::remove_all(mDir); }
    // Binary mode keeps the bytes exact, as size and digest depend on them. A file that cannot be
    // opened reads as an empty string.
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Every call reuses one file, and trunc drops the tail of a longer earlier case. The temporary
    // stream is destroyed at the end of its statement, so the bytes are flushed before the path is
    // returned.
    std::string Write(const std::string& bytes) {
        const fs::path p = mDir / "bundle";
        std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
        return p.string();
    }
    fs::path mDir;
    std::string mCat, mOther;
    BundleManifest mCatManifest, mOtherManifest;
};

// A bundle counts only when its size and digest are the manifest's, it opens, and it is the level's.
TEST_F(BundleManifestFileTest, VerifyFileAcceptsOnlyTheRightWholeBundleOfTheLevel) {
    std::string flipped = mCat;
    // Changing one bit keeps the length, so this copy passes the size check and fails at the
    // digest.
    flipped[flipped.size() / 2] ^= 0x20;
    // A manifest that truly describes bytes that are not a bundle.
    const std::string notABundle(mCat.size(), 'x');
    // Size and digest agree with the junk by construction, which leaves opening the bundle as the
    // step that must refuse it.
    const BundleManifest describesJunk = BundleManifest::Of(notABundle, {"lvl_016_cat"});
    // Keeps the right size and digest and changes only the names, to reach the comparison with the
    // names inside the bundle.
    BundleManifest otherNames = mCatManifest;
    otherNames.assets = {"lvl_099_fake"};
    // The expected text shows which check refused the file: size, digest, opening or names. The
    // row with another level's bundle expects the size message, so it relies on the two bundles
    // having different lengths.
    const struct {
        const char* name;
        std::string bytes;
        const BundleManifest* manifest;
        // The asset the level needs. It is compared without regard to case, but the bundle must
        // contain it even when the manifest fits, as the row with another level's pair shows.
        const char* asset;
        const char* problem;  // nullptr: accepted
    } cases[] = {
        {"the level's bundle", mCat, &mCatManifest, "lvl_016_cat", nullptr},
        {"asset name in another case", mCat, &mCatManifest, "LVL_016_CAT", nullptr},
        {"cut short", mCat.substr(0, mCat.size() / 2), &mCatManifest, "lvl_016_cat", "bytes, its manifest says"},
        {"one byte flipped", flipped, &mCatManifest, "lvl_016_cat", "SHA-256"},
        {"html page", "<html>Sign in</html>", &mCatManifest, "lvl_016_cat", "bytes, its manifest says"},
        {"another level's bundle", mOther, &mCatManifest, "lvl_016_cat", "bytes, its manifest says"},
        {"another level's pair", mOther, &mOtherManifest, "lvl_016_cat", "no asset named lvl_016_cat"},
        {"right digest, not a bundle", notABundle, &describesJunk, "lvl_016_cat", "does not open"},
        {"names differ from the manifest", mCat, &otherNames, "lvl_016_cat", "asset names differ"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string problem = c.manifest->VerifyFile(Write(c.bytes), c.asset);
        if (!c.problem) {
            EXPECT_EQ(problem, "");
        } else {
            // Only part of the message is matched, so the numbers and names around it may vary.
            EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
        }
    }
    // An absent file must be reported as a problem like the others, not accepted.
    EXPECT_NE(mCatManifest.VerifyFile((mDir / "absent").string(), "lvl_016_cat"), "");
}

}  // namespace
}  // namespace engine
