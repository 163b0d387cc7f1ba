#pragma once
// The pages of the alphabet tables: how many a set has by its language, the wrap at both ends, and
// the bundle's layout file of each page.

#include <string>

class AlphabetPages {
public:
    // 6 for a Russian set (language 1), 5 for any other: those read the English pages.
    static int pagesCount(int language) { return language == 1 ? 6 : 5; }
    // The page after and before, wrapping at both ends.
    static int next(int page, int count) { return page >= count - 1 ? 0 : page + 1; }
    static int previous(int page, int count) { return page <= 0 ? count - 1 : page - 1; }
    // "card_table_letters/<device>-<page>-<language>.plist"; device "ipad" or "iphone", language "ru" or "en".
    static std::string configPath(const std::string& device, int page, const std::string& language) {
        return "card_table_letters/" + device + "-" + std::to_string(page) + "-" + language + ".plist";
    }
};
