#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

namespace vk::contactlinks {

// IsInvalidEmailAddress: true when the text is not an e-mail address. The
// text is not one when, without blanks at its ends, it is empty; when it
// holds a blank or any of ä ö ü ß [ ] ( ) : in any case; when it has no
// "@", or the first "@" starts or ends it, or a second "@" follows; when
// the part after the "@" is shorter than 2 characters, has no ".", or
// starts or ends with its first ".".
bool isInvalidEmailAddress(const QString &text);

// A text selected in a note that the "rocket" can open: it starts with www,
// http://, https://, skype:, mailto: or callto: (any case), names an
// existing file or folder, or is an e-mail address.
bool isOpenableSelection(const QString &selection);
// What the rocket opens for the selection: a bare e-mail address gets
// "mailto:" in front; everything else is opened as selected.
QString selectionTarget(const QString &selection);

// Addresses of the contact actions.
QString mailAddress(const QString &email);                  // "mailto:" + email
QString skypeCallAddress(const QString &number);            // "callto:" + number
QString skypeChatAddress(const QString &number);            // "skype:" + number + "?chat"
// The web map search of a postal address: its lines, each followed by a
// blank, as the query of the map service (encoded as an address requires).
QString mapAddress(const QString &postalAddress);
// The web search of a name: its first 50 characters, blanks as "+".
QString webSearchAddress(const QString &name);

// What the card's buttons hand to the system opener, by kind of field: a
// web site only as http or https (a text without a scheme gets "http://"),
// an e-mail only as mailto, the map only as the search address the program
// builds. Anything else is refused, with a message naming its scheme.
enum class LinkKind { Web, Mail, Map };
struct Link {
    QUrl url;        // valid when allowed
    QString refusal; // the Italian message when refused
};
Link link(LinkKind kind, const QString &text);
// The schemes the opener may get for a kind, lower case.
QStringList allowedSchemes(LinkKind kind);
// What the user is told when no installed program takes an allowed link.
QString noProgramMessage(LinkKind kind);

// The web button is usable for a site that is not empty and not exactly
// "http://".
bool isUsableSite(const QString &site);

// The card title: the name and three blanks, cut to 26 characters and
// "..." when that is longer than 29.
QString cardTitle(const QString &name);

// The folder "pics" of the program folder (photos kept by the program).
QString picsFolder(const QString &programFolder);

// The photo shown for a stored path: the file itself when it exists, else
// the file of the same name in the folder "pics" of the program folder
// (not a link), else "". An address ("file:///...", "http://...", as a
// card brings it) gives "": it is never opened.
QString photoFile(const QString &foto, const QString &programFolder);

} // namespace vk::contactlinks
