/*
 * Cuts the name at its first zero byte, checks its length, encrypts it under a key read afresh
 * from the settings on each call, and prints the cipher bytes as hexadecimal text. A failed check
 * returns an error before DES runs.
 */
#include "common/AccountNameCipher.h"

#include <cstdio>
#include <cstring>

#include "common/DES.h"
#include "platform/IniFile.h"

namespace {
platform::Result<DesKey> ReadLinkKey() {
    const std::string text = platform::ProfileGetString(kLinkKeyFile, kLinkKeySection, kLinkKeyName, "");
    // The copy below reads exactly 8 bytes, so text of another length must stop here.
    if (text.size() != DesKey().size()) return platform::Error{"the simulated-trading link key is not set"};
    DesKey key;
    std::memcpy(key.data(), text.data(), key.size());
    return key;
}
}  // namespace

platform::Result<std::string> EncryptAccountName(std::string_view accountName) {
    const size_t end = accountName.find('\0');
    if (end != std::string_view::npos) accountName = accountName.substr(0, end);
    if (accountName.size() > kMaxAccountNameBytes)
        return platform::Error{"the account name is longer than " + std::to_string(kMaxAccountNameBytes) + " bytes"};
    platform::Result<DesKey> key = ReadLinkKey();
    if (!key) return platform::Error{key.error()};

    // The limit is a multiple of 8, so padding never outgrows this buffer; 9 name bytes give 16
    // cipher bytes.
    unsigned char cipher[kMaxAccountNameBytes] = {};
    const int cipherBytes = DES_Encrypt(*key, reinterpret_cast<const unsigned char*>(accountName.data()), cipher,
                                        static_cast<uint16_t>(accountName.size()));
    std::string hex;
    hex.reserve(static_cast<size_t>(cipherBytes) * 2);
    for (int i = 0; i < cipherBytes; ++i) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02X", cipher[i]);
        hex += digits;
    }
    return hex;
}
