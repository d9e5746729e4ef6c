#pragma once

#include <QString>
#include <QStringList>

namespace vk::itemrule {

// The item rule of the contact fields that hold several values (numbers,
// addresses, sites): a text is cut into entries at white space (codes 1 to
// 32) and commas. White space at the start is skipped; a run of blanks, a
// comma, or a comma with blanks around it separates two entries, and every
// further comma in a row adds an empty entry (so does a comma that ends the
// text); an entry that begins with a double quote runs to the closing
// quote, may hold blanks and commas, and has each doubled quote inside
// reduced to one.
QStringList items(const QString &text);

// Items 1..count of the text, missing ones empty, later ones dropped (the
// split export's Nome/Cognome/Soprannome, Telefono/Telefono2/Telefono3 ...).
QStringList firstItems(const QString &text, int count);

// The entries of the dial dialog: the items of tel, mobile and skype.
QStringList dialEntries(const QString &tel, const QString &mobile, const QString &skype);

// True when the entry, as a whole, is a decimal number: an optional sign,
// digits, optionally a decimal point with digits, and an exponent.
bool readsAsNumber(const QString &entry);

// The switchboard option: "0" before every entry that reads as a number.
QStringList withSwitchboardZero(const QStringList &entries);

// The entry written back so that items() reads it as one entry again:
// quoted (doubled quotes inside) when it is empty or holds white space, a
// comma or a leading quote; as it is otherwise.
QString quoted(const QString &entry);

} // namespace vk::itemrule
