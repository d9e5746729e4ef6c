/*
 * Converts colour values to and from text and to and from QColor. Both text directions go through
 * kNames first, so a named value prints as its name and names read back case-insensitively. Other
 * values print as "$" with eight upper-case hexadecimal digits. toColor reads the 00BBGGRR layout
 * and sends reserved system values to fixed colours; fromColor packs a QColor's channels back into
 * that layout.
 */
#include "appearance/ColourText.h"

#include <array>

namespace vk::colourtext {

namespace {
struct NamedColour {
    const char *name;
    ColourValue value;
};

// Named values: the sixteen basic colours, four extra ones and the system
// colours the program uses.
constexpr std::array<NamedColour, 38> kNames{{
    {"clBlack", 0x000000}, {"clMaroon", 0x000080}, {"clGreen", 0x008000},
    {"clOlive", 0x008080}, {"clNavy", 0x800000}, {"clPurple", 0x800080},
    {"clTeal", 0x808000}, {"clGray", 0x808080}, {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF}, {"clLime", 0x00FF00}, {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000}, {"clFuchsia", 0xFF00FF}, {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF}, {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF}, {"clMedGray", 0xA4A0A0},
    {"clScrollBar", 0xFF000000}, {"clBackground", 0xFF000001},
    {"clActiveCaption", 0xFF000002}, {"clInactiveCaption", 0xFF000003},
    {"clMenu", 0xFF000004}, {"clWindow", 0xFF000005}, {"clWindowFrame", 0xFF000006},
    {"clMenuText", 0xFF000007}, {"clWindowText", 0xFF000008},
    {"clCaptionText", 0xFF000009}, {"clHighlight", 0xFF00000D},
    {"clHighlightText", 0xFF00000E}, {"clBtnFace", 0xFF00000F},
    {"clBtnShadow", 0xFF000010}, {"clGrayText", 0xFF000011},
    {"clBtnText", 0xFF000012}, {"clBtnHighlight", 0xFF000014},
    {"clInfoBk", 0xFF000018},
}};

// Fixed stand-ins of the system colours, indexed by their low byte.
QColor systemColour(quint32 index)
{
    // Only the low byte picked out by toColor arrives here; an index without a case gives black.
    switch (index) {
    case 0x00: return QColor(0xC8, 0xC8, 0xC8);
    case 0x01: return QColor(0x00, 0x00, 0x00);
    case 0x02: return QColor(0x99, 0xB4, 0xD1);
    case 0x03: return QColor(0xBF, 0xCD, 0xDB);
    case 0x04: return QColor(0xF0, 0xF0, 0xF0);
    case 0x05: return QColor(0xFF, 0xFF, 0xFF);
    case 0x06: return QColor(0x64, 0x64, 0x64);
    case 0x0D: return QColor(0x33, 0x99, 0xFF);
    case 0x0E: return QColor(0xFF, 0xFF, 0xFF);
    case 0x0F: return QColor(0xF0, 0xF0, 0xF0);
    case 0x10: return QColor(0xA0, 0xA0, 0xA0);
    case 0x11: return QColor(0x6D, 0x6D, 0x6D);
    case 0x14: return QColor(0xFF, 0xFF, 0xFF);
    case 0x18: return QColor(0xFF, 0xFF, 0xE1);
    default: return QColor(0, 0, 0);
    }
}
} // namespace

QString toText(ColourValue value)
{
    for (const NamedColour &n : kNames)
        if (n.value == value)
            return QString::fromLatin1(n.name);
    // Example: 0x00A6A6D2 has no name and gives "$00A6A6D2"; the number is padded to eight digits
    // and then upper-cased.
    return QStringLiteral("$%1").arg(value, 8, 16, QLatin1Char('0')).toUpper();
}

std::optional<ColourValue> fromText(const QString &text)
{
    // Surrounding white space is ignored; an empty text is no colour.
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    for (const NamedColour &n : kNames)
        if (t.compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0)
            return n.value;
    bool ok = false;
    qint64 v = 0;
    // "$" and "0x" (either case) mean hexadecimal, anything else decimal, so a signed decimal such
    // as -1 is accepted.
    if (t.startsWith(QLatin1Char('$')))
        v = t.mid(1).toLongLong(&ok, 16);
    else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        v = t.mid(2).toLongLong(&ok, 16);
    else
        v = t.toLongLong(&ok, 10);
    // The range runs from INT32_MIN to UINT32_MAX so that signed and unsigned spellings of a
    // 32-bit value both pass; -1 becomes 0xFFFFFFFF through the quint32 cast.
    if (!ok || v < INT32_MIN || v > qint64(UINT32_MAX))
        return std::nullopt;
    // More than eight digits after "$" fail even when the number fits: "$000000001" has ten
    // characters. The "0x" form has no such limit.
    if (t.startsWith(QLatin1Char('$')) && t.size() > 9)
        return std::nullopt;
    return ColourValue(quint32(v));
}

QString invalidMessage(const QString &text)
{
    return QStringLiteral("'%1' non è un colore valido").arg(text);
}

QColor toColor(ColourValue value)
{
    // A high byte of FF marks a system value, except 0xFFFFFFFF, which falls through to the plain
    // layout and gives white.
    if ((value & 0xFF000000u) == 0xFF000000u && value != 0xFFFFFFFFu)
        return systemColour(value & 0xFFu);
    // Red is the low byte and blue the third, so 0x0000FF gives pure red.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

ColourValue fromColor(const QColor &colour)
{
    const QColor c = colour.toRgb();
    // Alpha is dropped and the high byte is zero, so a QColor never converts back to a system
    // value.
    return ColourValue(c.red()) | (ColourValue(c.green()) << 8) | (ColourValue(c.blue()) << 16);
}

} // namespace vk::colourtext
