/*
 * Validates an appointment draft and its typed times before any writer stores it, and copies the
 * converted times into the draft only on success, so a refused draft comes back unchanged.
 */
#include "agenda/AppointmentInput.h"

#include "agenda/TimeText.h"
#include "platform/Regional.h"

namespace vk::appointmentinput {

namespace {
// A time typed with either separator, in the form the fields use.
QString withSeparator(QString text, QChar sep)
{
    // Both ':' and '.' become sep, so "09.30" with sep ':' reaches timetext::toStored as "09:30",
    // whichever way the time was typed.
    for (QChar &c : text)
        if (c == QLatin1Char(':') || c == QLatin1Char('.'))
            c = sep;
    return text;
}
} // namespace

// Checks run in a fixed order and the first failure is returned, so the dialog focuses one field
// at a time; the expiry is compared only when it is enabled and valid.
Problem complete(AppointmentDraft &draft, const QString &fromText, const QString &toText, QChar timeSeparator)
{
    if (draft.description.isEmpty())
        return {Field::Description, QStringLiteral("Manca la descrizione dell'impegno.")};
    if (draft.description.size() > DescriptionMax)
        return {Field::Description, QStringLiteral("La descrizione supera %1 caratteri.").arg(DescriptionMax)};
    const QChar sep = timeSeparator;
    const auto from = timetext::toStored(withSeparator(fromText, sep), sep);
    if (!from)
        return {Field::TimeFrom, timetext::invalidFromMessage()};
    const auto to = timetext::toStored(withSeparator(toText, sep), sep);
    if (!to)
        return {Field::TimeTo, timetext::invalidToMessage()};
    if (draft.expires && draft.expiry.isValid() && draft.expiry < draft.date)
        return {Field::Expiry, QStringLiteral("La scadenza non può precedere la data dell'impegno.")};
    draft.timeFrom = *from;
    draft.timeTo = *to;
    return {};
}

} // namespace vk::appointmentinput
