/*
 * Packs a small source folder, one prefab plus one picture, into a bundle and then opens that
 * bundle from disk, from memory and through web requests. The fixture rebuilds the folder, the
 * bundle and the registrations for each test, and the tests find them through mRoot and
 * mBundlePath. The prefab's Decal names its picture by asset path and its buddy by object id, so a
 * good load exercises both kinds of lookup. Requests advance by polling in Fetch, while an
 * asynchronous asset load finishes when a frame is run.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "../core/CoreTestSupport.h"
#include "engine/app/Application.h"
#include "engine/bundles/AssetBundle.h"
#include "engine/bundles/AssetBundleRequest.h"
#include "engine/bundles/AssetLoadRequest.h"
#include "engine/bundles/AssetLoaders.h"
#include "engine/bundles/BundleManifest.h"
#include "engine/bundles/BundleWriter.h"
#include "engine/bundles/PrefabAsset.h"
#include "engine/bundles/UnusedAssets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FrameLoop.h"
#include "engine/io/Files.h"
#include "engine/net/WebRequestManager.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A stand-in picture asset: the loader keeps the bytes.
struct Picture {
    std::string bytes;
};

// Carries the two kinds of reference the prefab JSON fills in: a shared asset, read by the
// FieldTraits below, and a handle to an object in the same tree.
class Decal : public Behaviour {
public:
    // Shared ownership: a live Decal keeps the picture alive after the template is gone.
    std::shared_ptr<Picture> picture;
    Ref<GameObject> buddy;
};

}  // namespace

namespace engine {
// Stores a picture field as {"asset": path}. The specialization has to stand before SetUp
// registers the field, since it must be declared before the first use that would instantiate it.
template <>
struct FieldTraits<std::shared_ptr<Picture>> {
    // Template and copies share one picture, which is no object of the tree, so there is nothing
    // to redirect.
    static void Remap(std::shared_ptr<Picture>&, const RefRemap&) {}
    static bool Read(std::shared_ptr<Picture>& v, const nlohmann::json& j, const FieldContext& ctx, std::string& error) {
        if (!j.is_object() || !j.contains("asset") || !ctx.loadAsset) return (error = "expected an asset"), false;
        // static_pointer_cast checks nothing, so "sprite" has to remain a kind whose loader makes
        // a Picture.
        v = std::static_pointer_cast<Picture>(ctx.loadAsset("sprite", j["asset"].get<std::string>()));
        if (!v) return (error = "missing asset"), false;
        return true;
    }
    // The path is looked up by the picture's address; without an assetPath callback an empty path
    // is written.
    static nlohmann::json Write(const std::shared_ptr<Picture>& v, const FieldContext& ctx) {
        return {{"asset", ctx.assetPath ? ctx.assetPath(v.get()) : ""}};
    }
};
}  // namespace engine

namespace {

class AssetBundleTest : public quarrow::test::CoreFixture {
protected:
    // The base SetUp resets the engine modules, so it runs before anything is installed or
    // registered here.
    void SetUp() override {
        CoreFixture::SetUp();
        AssetLoadRequest::Install();
        ComponentRegistry::Register<Decal>("Decal").Field("picture", &Decal::picture).Field("buddy", &Decal::buddy);
        // rfind with position 0 tests only the prefix: bytes that do not begin with "<svg" give
        // null instead of a Picture.
        AssetLoaders::Register("sprite", [](const std::string&, const std::string& bytes) -> std::shared_ptr<void> {
            if (bytes.rfind("<svg", 0) != 0) return nullptr;
            return std::make_shared<Picture>(Picture{bytes});
        });
        // The process id keeps test runs in parallel processes apart, and the folder is cleared
        // first so that leftovers are not packed.
        mRoot = fs::temp_directory_path() / ("quarrow-bundles-" + std::to_string(::getpid()));
        fs::remove_all(mRoot);
        fs::create_directories(mRoot / "src" / "pictures");
        Files::WriteAtomic((mRoot / "src" / "pictures" / "star.svg").string(), "<svg viewBox='0 0 1 1'/>");
        // The picture path is relative to src, and the ref "c" matches the child's id. The root's
        // name, Lvl_Star, is the asset name the tests expect in the bundle.
        Files::WriteAtomic((mRoot / "src" / "prefab.json").string(), R"({"prefab":1,"root":{"name":"Lvl_Star","id":"r",
            "components":[{"type":"Decal","fields":{"picture":{"asset":"pictures/star.svg"},"buddy":{"ref":"c"}}}],
            "children":[{"name":"child","id":"c"}]}})");
        // The jar: address in the first test is the data path, "!/" and then this same folder
        // chain, so all its addresses lead to one file.
        fs::create_directories(mRoot / "assets" / "bundles" / "scenes");
        mBundlePath = (mRoot / "assets" / "bundles" / "scenes" / "lvl_star").string();
        // A fatal failure in SetUp makes googletest skip the test body. Pack also leaves the
        // ".manifest" file next to the bundle.
        ASSERT_TRUE(BundleWriter::Pack((mRoot / "src").string(), mBundlePath));
        Application::SetDataPath(mRoot.string());
    }
    void TearDown() override {
        Application::SetDataPath("");
        fs::remove_all(mRoot);
        CoreFixture::TearDown();
    }

    // Polls at most 500 times with 2 ms sleeps, so it waits about a second and then returns the
    // request even if it is unfinished. Callers have to check IsDone or the result.
    std::shared_ptr<AssetBundleRequest> Fetch(const std::string& address) {
        auto r = AssetBundleRequest::Get(address);
        for (int i = 0; i < 500 && !r->IsDone(); ++i) {
            WebRequestManager::Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return r;
    }

    fs::path mRoot;
    std::string mBundlePath;
};

}  // namespace

TEST_F(AssetBundleTest, OpensFromPlainPathFileUrlAndPackageForm) {
    const std::string addresses[] = {
        mBundlePath,
        "file://" + mBundlePath,
        "jar:file://" + Application::DataPath() + "!/assets/bundles/scenes/lvl_star",
    };
    for (const std::string& address : addresses) {
        auto request = Fetch(address);
        ASSERT_TRUE(request->IsDone()) << address;
        ASSERT_EQ(request->Result(), WebRequestResult::Success) << address << ": " << request->Error();
        auto bundle = request->Bundle();
        ASSERT_NE(bundle, nullptr);
        EXPECT_EQ(bundle->GetAllAssetNames(), std::vector<std::string>{"Lvl_Star"});

        auto load = AssetLoadRequest::Start(bundle, "lvl_star");  // asset names match case-insensitively
        // Opening the bundle does not finish the load: it is pending right after Start and done
        // after one frame.
        EXPECT_FALSE(load->IsDone());
        FrameLoop::RunFrame(1.0 / 60);
        ASSERT_TRUE(load->IsDone());
        std::shared_ptr<PrefabAsset> asset = load->Asset();
        ASSERT_NE(asset, nullptr);
        bundle->Unload(false);  // what was loaded stays

        // The copy is made after the unload, so neither the prefab nor its picture may depend on
        // the open bundle.
        GameObject* live = Instantiate(asset->Root());
        auto* decal = live->GetComponent<Decal>();
        ASSERT_NE(decal, nullptr);
        EXPECT_EQ(decal->picture->bytes, "<svg viewBox='0 0 1 1'/>");
        // buddy must lead to the child of this copy, not to the template's child.
        EXPECT_EQ(decal->buddy.Get(), live->GetTransform()->GetChild(0)->GetGameObject());
        DestroyImmediate(live);
    }
}

TEST_F(AssetBundleTest, DamagedOrIncompleteBundlesFailWithoutACrash) {
    std::string good;
    ASSERT_TRUE(Files::ReadAll(mBundlePath, good));
    fs::create_directories(mRoot / "noprefab");
    Files::WriteAtomic((mRoot / "noprefab" / "x.txt").string(), "x");
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"truncated", good.substr(0, good.size() / 2)},
        {"last byte missing", good.substr(0, good.size() - 1)},
        {"not an archive", std::string("just some text, not a zip archive at all")},
        {"empty", std::string()},
    };
    // Each input is tried from memory and as a file through a request; both ways must end without
    // a bundle.
    for (const Case& c : cases) {
        EXPECT_EQ(AssetBundle::LoadFromMemory(c.bytes, c.name), nullptr) << c.name;
        const std::string path = (mRoot / c.name).string();
        Files::WriteAtomic(path, c.bytes);
        auto r = Fetch(path);
        EXPECT_TRUE(r->IsDone()) << c.name;
        EXPECT_EQ(r->Bundle(), nullptr) << c.name;
        EXPECT_NE(r->Result(), WebRequestResult::Success) << c.name;
    }
    // A folder without a prefab packs to empty bytes, not to a bundle with no assets.
    EXPECT_TRUE(BundleWriter::PackToMemory((mRoot / "noprefab").string()).empty());
    auto missing = Fetch((mRoot / "nothing-here").string());
    EXPECT_EQ(missing->Result(), WebRequestResult::ConnectionError);
}

TEST_F(AssetBundleTest, ManifestDescribesTheBundleAndPackingIsReproducible) {
    std::string bytes, manifestText;
    ASSERT_TRUE(Files::ReadAll(mBundlePath, bytes));
    ASSERT_TRUE(Files::ReadAll(mBundlePath + ".manifest", manifestText));
    auto manifest = BundleManifest::Parse(manifestText);
    ASSERT_TRUE(manifest.has_value());
    EXPECT_EQ(manifest->size, bytes.size());
    EXPECT_TRUE(manifest->Matches(bytes));
    EXPECT_EQ(manifest->assets, std::vector<std::string>{"Lvl_Star"});
    // Flipping one bit leaves the size unchanged, so the mismatch has to come from the digest.
    bytes[bytes.size() / 2] ^= 1;
    EXPECT_FALSE(manifest->Matches(bytes));
    // Equal input must give equal bytes, or the digest would change although the content did not.
    EXPECT_EQ(BundleWriter::PackToMemory((mRoot / "src").string()), BundleWriter::PackToMemory((mRoot / "src").string()));
    EXPECT_FALSE(BundleManifest::Parse("size: 1\n").has_value());
}

TEST_F(AssetBundleTest, UnloadWithLoadedObjectsDestroysTheTemplates) {
    auto bundle = AssetBundle::LoadFromFile(mBundlePath);
    ASSERT_NE(bundle, nullptr);
    auto asset = bundle->LoadAsset("Lvl_Star");
    ASSERT_NE(asset, nullptr);
    ASSERT_NE(asset->Root(), nullptr);
    EXPECT_EQ(bundle->LoadAsset("other"), nullptr);
    bundle->Unload(true);
    // The test still owns the PrefabAsset, so the object survives Unload(true), but its template
    // is destroyed and Root turns null.
    EXPECT_EQ(asset->Root(), nullptr);
    EXPECT_EQ(bundle->LoadAsset("Lvl_Star"), nullptr);
}

TEST_F(AssetBundleTest, FreeingUnusedAssetsReleasesOnlyWhatNoLiveObjectUses) {
    auto bundle = AssetBundle::LoadFromFile(mBundlePath);
    ASSERT_NE(bundle, nullptr);
    auto asset = bundle->LoadAsset("Lvl_Star");
    bundle->Unload(false);
    GameObject* live = Instantiate(asset->Root());
    // A weak_ptr watches the picture without becoming another owner that would keep it alive.
    std::weak_ptr<Picture> picture = live->GetComponent<Decal>()->picture;
    std::size_t purged = 0;
    // Returns the number of entries freed. The purged == 0 test makes it count just once, and
    // because purged is captured by reference, the purger must be removed before the test returns.
    const auto id = UnusedAssets::AddPurger([&purged, picture] {
        // A cache of derived data drops its entry once the picture is gone.
        if (picture.expired() && purged == 0) return ++purged;
        return std::size_t{0};
    });
    EXPECT_EQ(UnusedAssets::UnloadNow(), 0u) << "the template and the live copy still use the picture";
    asset.reset();  // the template goes
    EXPECT_FALSE(picture.expired()) << "the live copy still holds it";
    // The picture had two owners left after the unload, the template's Decal and the copy's. The
    // first went with asset.reset(), and this removes the second.
    DestroyImmediate(live);
    EXPECT_TRUE(picture.expired());
    FrameLoop::RunFrame(1.0 / 60);
    auto op = UnusedAssets::UnloadAsync();
    EXPECT_TRUE(op->IsDone()) << "outside a frame it completes at once";
    EXPECT_EQ(purged, 1u);
    UnusedAssets::RemovePurger(id);
}
