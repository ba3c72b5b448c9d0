/*
 * Turns text into enciphered Base64 and back under one shared key: enciphering runs the cipher and
 * then Base64, while deciphering undoes them in reverse order and checks the result before handing
 * it out.
 */
#include "game/data/MD5.h"

#include "engine/services/Base64.h"
#include "engine/services/Crypto.h"
#include "engine/services/Utf8.h"
#include "tolvane_save_passphrase.h"

namespace Tolvane::Scripts::Utils {

namespace {

std::span<const std::uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

const Engine::Md5Digest& Key() {
    // Digested on the first call and reused afterwards, since a function-local static is
    // initialised once.
    static const Engine::Md5Digest key = Engine::Md5(
        std::span<const std::uint8_t>(BuildSettings::kSavePassphrase, sizeof BuildSettings::kSavePassphrase));
    return key;
}

} // namespace

std::string MD5::Encrypt(std::string_view text) {
    return TripleDES(text, true);
}

std::string MD5::Decrypt(std::string_view text) {
    return TripleDES(text, false);
}

std::string MD5::TripleDES(std::string_view inputData, bool encrypt) {
    if (encrypt) {
        return Engine::Base64Encode(Engine::TripleDesEncrypt(Key(), Bytes(inputData)));
    }
    const auto cipher = Engine::Base64Decode(inputData);
    if (!cipher) {
        throw Engine::CryptoError("the text is not standard Base64");
    }
    const auto plain = Engine::TripleDesDecrypt(Key(), *cipher);
    std::string text(plain.begin(), plain.end());
    // Wrong input can pass the Base64 and padding stages by chance, so the bytes must also be
    // well-formed UTF-8.
    if (!Engine::IsValidUtf8(text)) {
        throw Engine::CryptoError("the deciphered text is not UTF-8");
    }
    return text;
}

} // namespace Tolvane::Scripts::Utils
