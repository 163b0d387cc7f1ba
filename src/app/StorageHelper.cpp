/*
 * Sets a file attribute and fills Caches from Documents, both through FileUtil. The copy does not
 * check its own once-only mark; the caller tests kStorageMovedKey first.
 */
#include "app/StorageHelper.h"

#include "platform/foundation/FileUtil.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/UserDefaults.h"

using platform::FileUtil;

bool StorageHelper::addSkipBackupAttributeToItemAtURL(const std::string& path) {
    return FileUtil::setExtendedAttribute(path, kSkipBackupAttribute, std::string(1, '\x01'));
}

void StorageHelper::replaceStorage() {
    platform::UserDefaults::standard().setBool(kStorageMovedKey, true);
    const std::string documents = platform::Paths::documents();
    const std::string caches = platform::Paths::caches();
    // A copied folder brings its contents along, so the walk then finds them present.
    FileUtil::walk(documents, [&](const std::string& relative, bool) {
        std::string target = FileUtil::join(caches, relative);
        // Nothing in Caches is overwritten: an item found in both folders stays as Caches has it.
        if (FileUtil::exists(target)) return true;
        if (!FileUtil::copyRecursive(FileUtil::join(documents, relative), target)) platform::Log::line(relative);
        return true;
    });
}
