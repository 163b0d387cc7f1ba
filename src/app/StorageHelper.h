#pragma once
// The two file-system operations of the start-up.

#include <string>

class StorageHelper {
public:
    static constexpr const char* kStorageMovedKey = "StorageMoved";
    static constexpr const char* kSkipBackupAttribute = "com.apple.MobileBackup";

    // Marks the item do-not-back-up (the attribute, one byte of value 1); true when it was set.
    static bool addSkipBackupAttributeToItemAtURL(const std::string& path);

    // Once per installation: copies every item of Documents that Caches lacks into Caches. The mark
    // is stored first, so a copy that fails is logged and never tried again.
    static void replaceStorage();
};
