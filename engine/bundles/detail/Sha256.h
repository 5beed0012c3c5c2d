#pragma once

#include <string>
#include <string_view>

namespace engine {

/// SHA-256 digests (OpenSSL underneath).
class Sha256 {
public:
    /// Lower-case hex digest of `data`.
    static std::string Hex(std::string_view data);
};

}  // namespace engine
