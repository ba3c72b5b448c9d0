#pragma once

// The save file cipher (triple DES keyed by an MD5 digest, Base64 outside).

#include <string>
#include <string_view>

namespace Tolvane::Scripts::Utils {

// The save file cipher: two-key triple DES in ECB mode with PKCS#7 padding,
// keyed with the MD5 digest of the save pass phrase (a build setting), and
// Base64 text outside. Failures throw Engine::CryptoError.
class MD5 {
public:
    MD5() = delete;

    // UTF-8 text in, standard Base64 (no line breaks) out.
    static std::string Encrypt(std::string_view text);
    // Base64 in, UTF-8 text out. Text that is not Base64, does not decipher
    // with this build's key or is not well-formed UTF-8 is refused.
    static std::string Decrypt(std::string_view text);

private:
    static std::string TripleDES(std::string_view inputData, bool encrypt);
};

} // namespace Tolvane::Scripts::Utils
