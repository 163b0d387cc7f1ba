#pragma once
// File helpers: whole-file reads, atomic writes, recursive copy, walks, extended attributes.

#include <functional>
#include <optional>
#include <string>

namespace platform {

class FileUtil {
public:
    static std::optional<std::string> readFile(const std::string& path);
    // Writes to a temporary file in the same folder, flushes it, then renames it over the target.
    // Creates missing parent folders.
    static bool writeFileAtomically(const std::string& path, const std::string& bytes, std::string* error = nullptr);

    static bool exists(const std::string& path);
    static bool isDirectory(const std::string& path);
    static bool createDirectories(const std::string& path, std::string* error = nullptr);
    // Removes a file or a whole folder. false when nothing was there or it could not be removed.
    static bool remove(const std::string& path, std::string* error = nullptr);
    // Copies a file, or a folder with all its contents; never follows links out of the tree.
    static bool copyRecursive(const std::string& from, const std::string& to, std::string* error = nullptr);

    // Depth first, a folder before its contents, paths relative to root ("a", "a/b").
    // The visitor returns false to skip the folder's contents.
    using WalkVisitor = std::function<bool(const std::string& relativePath, bool isDirectory)>;
    static void walk(const std::string& root, const WalkVisitor& visit);

    // Modification time in seconds since 1970 (with its fraction); nullopt, with the reason, when the
    // path cannot be read.
    static std::optional<double> modificationTime(const std::string& path, std::string* error = nullptr);
    static bool setModificationTime(const std::string& path, double seconds, std::string* error = nullptr);

    static bool setExtendedAttribute(const std::string& path, const std::string& name, const std::string& value);
    static std::optional<std::string> extendedAttribute(const std::string& path, const std::string& name);

    static std::string join(const std::string& a, const std::string& b);
};

}  // namespace platform
