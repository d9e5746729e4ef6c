// vCard files (2.1, 3.0, 4.0): folding, quoted-printable with charsets,
// escapes, photos, birthdays, UIDs; what is read is written back as 3.0.

#include "FuzzSupport.h"
#include "contacts/ContactText.h"
#include "contacts/ContactVCard.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace vk;
    const QByteArray bytes = fuzz::bytesOf(data, size);
    // Inputs judged binary stop here, so decoding and the vCard reader only ever see bytes the
    // contact import would treat as text.
    if (contacttext::looksBinary(bytes))
        return 0;
    const QString text = contacttext::decode(bytes);
    (void)vcard::looksLikeVCard(text);
    const QVector<contactimport::Incoming> cards = vcard::read(text);
    QVector<Contact> contacts;
    QHash<qint64, QDate> birthdays;
    QHash<qint64, QString> uids;
    for (qsizetype i = 0; i < cards.size(); ++i) {
        Contact c = cards.at(i).contact;
        // Cards get keys 1, 2, 3… in read order, so the birthday and UID hashes are filled under
        // the same number write() will look up for each contact.
        c.codcon = i + 1;
        contacts << c;
        birthdays.insert(c.codcon, cards.at(i).birthday);
        uids.insert(c.codcon, cards.at(i).uid);
    }
    const QString again = vcard::write(contacts, birthdays, uids);
    (void)vcard::read(again);
    return 0;
}
