#pragma once

#include <string>
#include <vector>

namespace brenlow::localization {

/// One text of a language file.
struct LocaValues {
    std::string key;    ///< the key code asks for
    std::string value;  ///< the text shown

    /// Field list for JSON.
    template <class V>
    void Fields(V& v) {
        v("key", key);
        v("value", value);
    }
};

/// A language file ("loca/main/<file>").
struct LocaFileData {
    std::vector<LocaValues> Keys;  ///< the texts, in file order

    /// Field list for JSON.
    template <class V>
    void Fields(V& v) {
        v("Keys", Keys);
    }
};

}  // namespace brenlow::localization
