#pragma once
// The stored form of remembered and proxy passwords. New values are written
// encrypted (AES-256-GCM) with a key of the user's own, kept in a file only
// that user may read, away from the ini files; the value carries a marker.
// Values of the older forms are still read: the scrambled form of remembered
// passwords, plain text for proxy passwords.
#include <string>
#include <string_view>

// The marker that begins a protected value.
inline constexpr std::string_view kProtectedPasswordMarker = "{DPW1}";

// The protected form; empty when the password is empty or no key can be
// had (the password is then not stored at all).
std::string ProtectPassword(std::string_view password);

// A remembered password (setup.ini PASSWORD, TQPassword): the protected form,
// else the scrambled form.
std::string ReadRememberedPassword(std::string_view storedValue);
// A proxy password: the protected form, else plain text.
std::string ReadProxyPassword(std::string_view storedValue);

// The key file: $XDG_CONFIG_HOME/deva/login.key, else ~/.config/deva/login.key.
std::string PasswordKeyFile();
// Tests keep their key apart from the user's.
void SetPasswordKeyFileForTests(std::string path);

// The one-byte constant of the scrambled form.
inline constexpr unsigned char kScrambledPasswordShift = 9;
