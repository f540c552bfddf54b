#pragma once
// SHA-256 (FIPS 180-4), for the checksum of an exported progress file. A player or a support
// script can check a file with the ordinary `sha256sum`, and a byte flipped anywhere in the values
// is caught; nothing here needs to keep a secret.
#include <string>
#include <string_view>

namespace engine {

/// The digest of `bytes` as 64 lowercase hexadecimal digits.
std::string Sha256Hex(std::string_view bytes);

}  // namespace engine
