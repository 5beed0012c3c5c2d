// quarrow-bundle: packs prefab folders into level bundles, and inspects and verifies bundles.
#include <cstdio>
#include <string>

#include "engine/bundles/AssetBundle.h"
#include "engine/bundles/BundleManifest.h"
#include "engine/bundles/BundleWriter.h"
#include "engine/io/Files.h"
#include "engine/log/Log.h"

using namespace engine;

namespace {

// Returns 2, so a script can tell a wrong command line from a failed operation, for which main
// returns 1.
int Usage() {
    std::fputs("usage: quarrow-bundle pack FOLDER OUT     pack FOLDER (prefab.json + assets) into OUT and OUT.manifest\n"
               "       quarrow-bundle inspect BUNDLE      list the files and assets of a bundle\n"
               "       quarrow-bundle verify BUNDLE...    check each bundle against its manifest\n",
               stderr);
    return 2;
}

int Inspect(const std::string& path) {
    auto bundle = AssetBundle::LoadFromFile(path);
    if (!bundle) return 1;
    std::printf("%s: %lld bytes\n", path.c_str(), static_cast<long long>(Files::FileSize(path)));
    for (const auto& a : bundle->GetAllAssetNames()) std::printf("  asset %s\n", a.c_str());
    for (const auto& f : bundle->FileNames()) std::printf("  file  %s\n", f.c_str());
    return 0;
}

// The checks go from raw bytes to content: size and hash are compared before the bundle is parsed,
// so damaged bytes are reported as a manifest mismatch. Each failure returns at once, so a bundle
// gets at most one message from here.
bool Verify(const std::string& path) {
    std::string bytes, manifestText;
    if (!Files::ReadAll(path, bytes)) {
        std::fprintf(stderr, "%s: cannot read\n", path.c_str());
        return false;
    }
    if (!Files::ReadAll(path + ".manifest", manifestText)) {
        std::fprintf(stderr, "%s: no manifest beside it\n", path.c_str());
        return false;
    }
    auto manifest = BundleManifest::Parse(manifestText);
    if (!manifest) {
        std::fprintf(stderr, "%s.manifest: not a bundle manifest\n", path.c_str());
        return false;
    }
    if (!manifest->Matches(bytes)) {
        std::fprintf(stderr, "%s: size or SHA-256 differs from its manifest\n", path.c_str());
        return false;
    }
    // Parses the very bytes that were just compared with the manifest instead of opening the path
    // again, so both checks judge the same data.
    auto bundle = AssetBundle::LoadFromMemory(bytes, path);
    if (!bundle) return false;
    if (bundle->GetAllAssetNames() != manifest->assets) {
        std::fprintf(stderr, "%s: asset names differ from its manifest\n", path.c_str());
        return false;
    }
    std::printf("%s: ok\n", path.c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    const std::string cmd = argv[1];
    // The argument count is part of the match: pack with a missing or extra argument falls through
    // to Usage at the end.
    if (cmd == "pack" && argc == 4) return BundleWriter::Pack(argv[2], argv[3]) ? 0 : 1;
    if (cmd == "inspect" && argc == 3) return Inspect(argv[2]);
    if (cmd == "verify") {
        bool ok = true;
        // Verify stands left of && so that it runs for each path even after a failure; with ok
        // first, the short circuit would skip the bundles after a bad one.
        for (int i = 2; i < argc; ++i) ok = Verify(argv[i]) && ok;
        return ok ? 0 : 1;
    }
    return Usage();
}
