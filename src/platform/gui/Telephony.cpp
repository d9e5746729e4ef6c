/*
 * Builds tel: addresses and places calls through an installable dialer, falling back to opening
 * the address with the desktop when none is installed.
 */
#include "platform/gui/Telephony.h"

#include "platform/gui/Desktop.h"

namespace vk::telephony {

namespace {
Dialer &dialer()
{
    static Dialer d;
    return d;
}

bool systemDial(const CallRequest &call)
{
    // Windows: tapiRequestMakeCall(number, appName, calledParty, comment)
    // goes here, behind the same function.
    return desktop::open(telAddress(call.number));
}
} // namespace

void setDialer(Dialer d) { dialer() = std::move(d); }

// Only blanks, dots, slashes and round brackets go: " +39 (02) 123.45/6 " gives "tel:+3902123456";
// dashes stay.
QString telAddress(const QString &number)
{
    QString n;
    for (const QChar c : number.trimmed())
        if (!c.isSpace() && c != QLatin1Char('.') && c != QLatin1Char('/') && c != QLatin1Char('(')
            && c != QLatin1Char(')'))
            n += c;
    return QStringLiteral("tel:") + n;
}

bool dial(const CallRequest &call)
{
    if (call.number.trimmed().isEmpty())
        return false;
    return dialer() ? dialer()(call) : systemDial(call);
}

} // namespace vk::telephony
