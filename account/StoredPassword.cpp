/*
 * Turns passwords into their stored form and back. ProtectPassword loads the user's key, creating
 * it when missing, and encrypts; the two Read functions look for the marker and either decrypt
 * with the existing key or fall back to the older form. Failures in the protected path come back
 * as empty strings, so callers cannot tell a lost key from an empty password. KeyMutex keeps the
 * threads of the process from loading or creating the key at the same time.
 */
#include "account/StoredPassword.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>

namespace {

constexpr size_t kKeyBytes = 32;
constexpr size_t kNonceBytes = 12;
constexpr size_t kTagBytes = 16;

using Key = std::array<unsigned char, kKeyBytes>;

std::mutex& KeyMutex() {
    static std::mutex mutex;
    return mutex;
}

std::string& KeyFileOverride() {
    static std::string path;
    return path;
}

// The checks use the open descriptor, so they concern the very file that is read. It must be a
// regular file owned by the effective user; O_NOFOLLOW refuses a symbolic link as the last path
// component, and a file shorter than 32 bytes fails.
bool ReadKey(const std::string& path, Key& key) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    struct stat status {};
    bool good = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid();
    // A key others may read protects nothing: tighten it before use.
    if (good && (status.st_mode & 077) != 0) good = ::fchmod(fd, 0600) == 0;
    if (good) good = ::read(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size());
    ::close(fd);
    return good;
}

bool CreateKey(const std::string& path, Key& key) {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::filesystem::create_directories(folder, error);
    ::chmod(folder.c_str(), 0700);
    if (RAND_bytes(key.data(), static_cast<int>(key.size())) != 1) return false;
    // O_EXCL lets just one creator succeed and never overwrites an existing key, which would make
    // the values encrypted with it unreadable. The loser returns false, and LoadKey then reads the
    // winner's file.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    const bool written = ::write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size());
    ::close(fd);
    // A partial file left here would fail each later ReadKey and also block a new O_EXCL creation.
    if (!written) ::unlink(path.c_str());
    return written;
}

std::optional<Key> LoadKey(bool createWhenMissing) {
    std::lock_guard lock(KeyMutex());
    const std::string path = PasswordKeyFile();
    if (path.empty()) return std::nullopt;
    Key key{};
    if (ReadKey(path, key)) return key;
    if (createWhenMissing && CreateKey(path, key)) return key;
    // Another process may have made it first.
    if (createWhenMissing && ReadKey(path, key)) return key;
    return std::nullopt;
}

std::string ToHex(const unsigned char* bytes, size_t length) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(length * 2);
    for (size_t i = 0; i < length; ++i) {
        text.push_back(kDigits[bytes[i] >> 4]);
        text.push_back(kDigits[bytes[i] & 0xF]);
    }
    return text;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads two digits per byte, in either case: "4a" gives 4 * 16 + 10 = 74. An odd length or a
// character that is no hex digit gives nullopt.
std::optional<std::string> FromHex(std::string_view text) {
    if (text.size() % 2 != 0) return std::nullopt;
    std::string bytes;
    for (size_t i = 0; i < text.size(); i += 2) {
        const int high = HexDigit(text[i]);
        const int low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes.push_back(static_cast<char>(high * 16 + low));
    }
    return bytes;
}

// Frees the context on each early return of Encrypt and Decrypt; both check it for null before
// use.
struct CipherContext {
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    ~CipherContext() { EVP_CIPHER_CTX_free(context); }
};

// The sealed bytes are nonce, ciphertext, tag. GCM adds no padding, so a 7-byte password takes 12
// + 7 + 16 = 35 bytes, written as 70 hex digits after the marker.
std::string Encrypt(const Key& key, std::string_view plain) {
    std::array<unsigned char, kNonceBytes> nonce{};
    // Each value needs a fresh nonce, because GCM loses its protection when one key is used twice
    // with the same nonce.
    if (RAND_bytes(nonce.data(), static_cast<int>(nonce.size())) != 1) return {};
    CipherContext cipher;
    std::string sealed(kNonceBytes + plain.size() + kTagBytes, '\0');
    auto* out = reinterpret_cast<unsigned char*>(sealed.data());
    std::copy(nonce.begin(), nonce.end(), out);
    int length = 0;
    int finalLength = 0;
    if (!cipher.context ||
        EVP_EncryptInit_ex(cipher.context, EVP_aes_256_gcm(), nullptr, key.data(), nonce.data()) != 1 ||
        EVP_EncryptUpdate(cipher.context, out + kNonceBytes, &length,
                          reinterpret_cast<const unsigned char*>(plain.data()), static_cast<int>(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(cipher.context, out + kNonceBytes + length, &finalLength) != 1 ||
        EVP_CIPHER_CTX_ctrl(cipher.context, EVP_CTRL_GCM_GET_TAG, kTagBytes, out + kNonceBytes + plain.size()) != 1)
        return {};
    return std::string(kProtectedPasswordMarker) + ToHex(out, sealed.size());
}

std::optional<std::string> Decrypt(const Key& key, std::string_view hex) {
    const std::optional<std::string> sealed = FromHex(hex);
    // Less than 28 bytes cannot hold nonce and tag, and the unsigned subtraction for cipherLength
    // would wrap around.
    if (!sealed || sealed->size() < kNonceBytes + kTagBytes) return std::nullopt;
    const auto* in = reinterpret_cast<const unsigned char*>(sealed->data());
    const size_t cipherLength = sealed->size() - kNonceBytes - kTagBytes;
    std::string plain(cipherLength, '\0');
    std::array<unsigned char, kTagBytes> tag{};
    std::copy(in + kNonceBytes + cipherLength, in + sealed->size(), tag.begin());
    CipherContext cipher;
    int length = 0;
    int finalLength = 0;
    // The tag has to be set before the final call, which compares it. With a wrong key or altered
    // bytes that call fails, and the text already decrypted into plain is dropped.
    if (!cipher.context || EVP_DecryptInit_ex(cipher.context, EVP_aes_256_gcm(), nullptr, key.data(), in) != 1 ||
        EVP_DecryptUpdate(cipher.context, reinterpret_cast<unsigned char*>(plain.data()), &length, in + kNonceBytes,
                          static_cast<int>(cipherLength)) != 1 ||
        EVP_CIPHER_CTX_ctrl(cipher.context, EVP_CTRL_GCM_SET_TAG, kTagBytes, tag.data()) != 1 ||
        EVP_DecryptFinal_ex(cipher.context, reinterpret_cast<unsigned char*>(plain.data()) + length, &finalLength) != 1)
        return std::nullopt;
    return plain;
}

bool IsProtected(std::string_view value) { return value.substr(0, kProtectedPasswordMarker.size()) == kProtectedPasswordMarker; }

std::string ReadProtected(std::string_view value) {
    // Reading never creates a key, since a new one could not open a value sealed with another.
    const std::optional<Key> key = LoadKey(false);
    if (!key) return {};
    return Decrypt(*key, value.substr(kProtectedPasswordMarker.size())).value_or(std::string());
}

}  // namespace

// The override wins, then XDG_CONFIG_HOME, then HOME; a variable set to nothing counts as unset.
// It takes no lock, because LoadKey calls it while holding KeyMutex, which is not recursive.
std::string PasswordKeyFile() {
    if (!KeyFileOverride().empty()) return KeyFileOverride();
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        return std::string(config) + "/deva/login.key";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.config/deva/login.key";
    return {};
}

void SetPasswordKeyFileForTests(std::string path) {
    std::lock_guard lock(KeyMutex());
    KeyFileOverride() = std::move(path);
}

std::string ProtectPassword(std::string_view password) {
    if (password.empty()) return {};
    const std::optional<Key> key = LoadKey(true);
    if (!key) return {};
    return Encrypt(*key, password);
}

std::string ReadRememberedPassword(std::string_view storedValue) {
    if (storedValue.empty()) return {};
    if (IsProtected(storedValue)) return ReadProtected(storedValue);
    // The first four characters are not part of the password, so a scrambled value needs at least
    // five.
    if (storedValue.size() <= 4) return {};
    std::string password(storedValue.substr(4));
    // Each byte is shifted down by 9, so 'm' (109) becomes 'd' (100). Values below 9 wrap around:
    // 3 becomes 250.
    for (char& byte : password) byte = static_cast<char>(static_cast<unsigned char>(byte) - kScrambledPasswordShift);
    return password;
}

std::string ReadProxyPassword(std::string_view storedValue) {
    if (IsProtected(storedValue)) return ReadProtected(storedValue);
    return std::string(storedValue);
}
