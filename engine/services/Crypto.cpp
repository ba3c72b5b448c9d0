/*
 * Wraps OpenSSL's MD5 and two-key triple DES in plain functions over byte spans, with hex output
 * beside them. The algorithm objects are fetched on first use, kept for the life of the process
 * and lent out as raw pointers, while a cipher context lives for one call. TripleDesEncrypt and
 * TripleDesDecrypt differ only in the direction flag they hand to RunCipher. Failures reported by
 * OpenSSL leave as CryptoError, with the library's own reason appended when it has one.
 */
#include "engine/services/Crypto.h"

#include <memory>
#include <mutex>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/provider.h>

namespace Tolvane::Engine {

namespace {

// Takes the oldest entry of OpenSSL's per-thread error queue as the reason and drops the rest, so
// that a later failure does not report a leftover entry. With an empty queue the message is just
// `what`.
std::string LastOpenSslError(const char* what) {
    std::string message = what;
    if (const unsigned long code = ERR_get_error(); code != 0) {
        char text[256];
        ERR_error_string_n(code, text, sizeof text);
        message += ": ";
        message += text;
    }
    ERR_clear_error();
    return message;
}

struct CipherDeleter {
    void operator()(EVP_CIPHER* cipher) const { EVP_CIPHER_free(cipher); }
};
struct CipherContextDeleter {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
struct DigestDeleter {
    void operator()(EVP_MD* digest) const { EVP_MD_free(digest); }
};

// Looks an algorithm up in the default provider first. OpenSSL 3 moved the
// single-key DES variants (and, in some distribution builds, more of the DES
// family) into the "legacy" provider; when the default provider does not offer
// the algorithm, the legacy provider is loaded once, alongside the default one,
// and the look-up is repeated.
template <typename Fetch> auto FetchWithLegacyFallback(Fetch fetch) {
    auto* found = fetch();
    // The failed first look-up leaves an error in the queue; it is cleared because the second
    // attempt may succeed.
    if (found == nullptr) {
        ERR_clear_error();
        static std::once_flag once;
        std::call_once(once, [] {
            // Loading "legacy" explicitly would otherwise stop the implicit
            // default provider from being used, so load both.
            OSSL_PROVIDER_load(nullptr, "default");
            // The provider handles are not kept, as the providers stay loaded until the process
            // ends. If loading fails, the repeated fetch returns null again and the caller throws.
            OSSL_PROVIDER_load(nullptr, "legacy");
        });
        found = fetch();
    }
    return found;
}

const EVP_CIPHER* TripleDesCipher() {
    // Static initialisation is thread-safe and runs once. A null result is kept too, so later
    // calls throw again without another look-up. Callers must not free the returned pointer.
    static const std::unique_ptr<EVP_CIPHER, CipherDeleter> cipher(
        FetchWithLegacyFallback([] { return EVP_CIPHER_fetch(nullptr, "DES-EDE-ECB", nullptr); }));
    if (!cipher) {
        throw CryptoError(LastOpenSslError("two-key triple DES (DES-EDE-ECB) is not available"));
    }
    return cipher.get();
}

const EVP_MD* Md5Algorithm() {
    static const std::unique_ptr<EVP_MD, DigestDeleter> digest(
        FetchWithLegacyFallback([] { return EVP_MD_fetch(nullptr, "MD5", nullptr); }));
    if (!digest) {
        throw CryptoError(LastOpenSslError("MD5 is not available"));
    }
    return digest.get();
}

std::vector<std::uint8_t> RunCipher(const std::array<std::uint8_t, 16>& key,
                                    std::span<const std::uint8_t> input, bool encrypt) {
    const EVP_CIPHER* cipher = TripleDesCipher();
    const std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter> context(EVP_CIPHER_CTX_new());
    if (!context) {
        throw CryptoError(LastOpenSslError("cannot create a cipher context"));
    }
    // PKCS#7 padding is the cipher context's default and stays on.
    if (EVP_CipherInit_ex2(context.get(), cipher, key.data(), nullptr, encrypt ? 1 : 0, nullptr) != 1) {
        throw CryptoError(LastOpenSslError("cannot initialise triple DES"));
    }
    // Empty input passes this test when deciphering but fails in the final step, since PKCS#7
    // padding is at least one byte long.
    if (!encrypt && input.size() % 8 != 0) {
        throw CryptoError("enciphered data is not a whole number of 8-byte blocks");
    }
    // Padding adds one to eight bytes, so one extra block is enough. For 13 plain bytes the update
    // writes 8, the final step writes 8, and the 21-byte buffer is cut to 16.
    std::vector<std::uint8_t> output(input.size() + 8);
    int written = 0;
    int finalWritten = 0;
    // EVP_CipherUpdate takes an int length; the save file is far below that.
    if (input.size() > static_cast<std::size_t>(INT32_MAX - 16)) {
        throw CryptoError("input too large for one cipher pass");
    }
    if (EVP_CipherUpdate(context.get(), output.data(), &written, input.data(),
                         static_cast<int>(input.size())) != 1) {
        throw CryptoError(LastOpenSslError("triple DES failed"));
    }
    // When deciphering, the last block is held back until this call, which checks and strips its
    // padding. A wrong key usually shows up here.
    if (EVP_CipherFinal_ex(context.get(), output.data() + written, &finalWritten) != 1) {
        throw CryptoError(encrypt ? LastOpenSslError("triple DES failed")
                                  : LastOpenSslError("enciphered data has invalid padding"));
    }
    output.resize(static_cast<std::size_t>(written) + static_cast<std::size_t>(finalWritten));
    return output;
}

} // namespace

Md5Digest Md5(std::span<const std::uint8_t> bytes) {
    Md5Digest digest{};
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, Md5Algorithm(), nullptr) != 1 ||
        length != digest.size()) {
        throw CryptoError(LastOpenSslError("MD5 failed"));
    }
    return digest;
}

Md5Digest Md5(std::string_view bytes) {
    return Md5(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::string ToHex(std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const std::uint8_t byte : bytes) {
        // The high four bits come first, so 0x2F becomes "2f".
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0F];
    }
    return text;
}

std::vector<std::uint8_t> TripleDesEncrypt(const std::array<std::uint8_t, 16>& key,
                                           std::span<const std::uint8_t> plain) {
    return RunCipher(key, plain, true);
}

std::vector<std::uint8_t> TripleDesDecrypt(const std::array<std::uint8_t, 16>& key,
                                           std::span<const std::uint8_t> cipher) {
    return RunCipher(key, cipher, false);
}

} // namespace Tolvane::Engine
