#pragma once

#include <QString>

namespace vk {

class SettingsStore;

// The lock password as the settings row keeps it (column psw): never the
// password itself but a salted, slow hash in a self-describing text,
//
//   pbkdf2-sha256$<iterations>$<salt, base64>$<key, base64>
//
// (PBKDF2-HMAC-SHA256, a random 16-byte salt per password, a 32-byte key).
// An empty text means no password. The lock compares a typed text with
// verify(); nothing can turn the stored text back into the password.
//
// The lock guards the screen, not the file: the archive stays readable by
// anyone who holds it.
namespace password {

// Iterations of new hashes: about 50 ms of one core on the machine the
// program was measured on.
inline constexpr int DefaultIterations = 30000;

// A new hash of text (a new salt every time).
QString hash(const QString &text, int iterations = DefaultIterations);
// True when text is the password stored. Compares in constant time; a
// stored text that is no hash of this form never matches.
bool verify(const QString &text, const QString &stored);
// True when stored is a hash of the form above (anything else in the column
// is a password kept in clear by an older version).
bool isHash(const QString &stored);

// The longest password, in characters as the user sees them (an accented
// letter or an emoji counts one).
inline constexpr int MaxLength = 30;
int length(const QString &text);

// Replaces a password kept in clear in the settings row by its hash;
// nothing when the column is empty or holds a hash already. True when it
// wrote. Throws DbError.
bool upgradeStored(SettingsStore &store);

} // namespace password
} // namespace vk
