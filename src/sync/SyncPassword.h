#pragma once

#include <QString>

namespace vk::sync {

// Where the sync's password is kept: the desktop keyring (QtKeychain), under
// the service "Velmora Organizer" and the key "sync:USER@SERVER". Never in
// the archive, never in a log. Scripts and tests give it in the environment
// variable VELMORA_SYNC_PASSWORD instead.
namespace password {

inline constexpr char EnvironmentVariable[] = "VELMORA_SYNC_PASSWORD";

// The variable's value, when it is set.
bool fromEnvironment(QString *password);
// The keyring's entry; false (with the keyring's reason) when there is none
// or no keyring answers.
bool fromKeyring(const QString &server, const QString &user, QString *password, QString *error = nullptr);
bool toKeyring(const QString &server, const QString &user, const QString &password, QString *error = nullptr);

} // namespace password
} // namespace vk::sync
