#pragma once

#include <QString>
#include <functional>

namespace vk::telephony {

// The system's request to place a telephone call: the number to dial, the
// name of the asking program, the called party and a comment.
struct CallRequest {
    QString number;
    QString appName;
    QString calledParty;
    QString comment;
};

// Hands the call to the system; false when nothing took it. The result is
// for the caller to ignore or report.
//  - Linux and other desktops: the "tel:" address of the number is opened
//    with the desktop, which reaches the user's softphone or phone link
//    (whatever program is registered for tel: addresses).
//  - Windows: the place for the assisted-telephony request
//    (tapiRequestMakeCall) with the four values of the request.
bool dial(const CallRequest &call);

// The "tel:" address of a number: blanks, dots, slashes and brackets
// removed, a leading "+" and the digits kept.
QString telAddress(const QString &number);

// Tests (and a program that brings its own telephony) replace the system;
// nullptr restores it.
using Dialer = std::function<bool(const CallRequest &)>;
void setDialer(Dialer dialer);

} // namespace vk::telephony
