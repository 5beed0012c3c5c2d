/*
 * Reports readiness by checking that the persistent data path is a directory.
 */
#include "engine/bundles/BundleCache.h"

#include "engine/app/Application.h"
#include "engine/io/Files.h"

namespace engine {

bool BundleCache::IsReady() { return Files::IsDirectory(Application::PersistentDataPath()); }

}  // namespace engine
