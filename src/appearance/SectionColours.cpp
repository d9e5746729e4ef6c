/*
 * Moves the nine section colours between settings, the database and colour-set files. Every
 * reading path ends in parseAll, which parses all nine texts into a scratch copy and only then
 * assigns it, so a failure leaves the caller's colours as they were. readSet reads a file under a
 * size limit, parseSet splits its lines, and writeSet writes nine CRLF lines through QSaveFile.
 * save loads the whole settings record, replaces its colour texts and stores the record back.
 */
#include "appearance/SectionColours.h"

#include "platform/InputFile.h"
#include "store/Database.h"
#include "store/Settings.h"

#include <QFile>
#include <QSaveFile>

namespace vk {

SectionColours SectionColours::standard()
{
    SectionColours c;
    c.values = {0x00A6A6D2, 0x00A7E3F5, 0x0058A554, 0x00BC8F07, 0x00CE9D9D,
                0x009A9A4E, 0x00AEAEAE, 0x00BADCF8, 0x0053A9FF};
    return c;
}

namespace sectioncolours {

QColor sideCalendarHighlight(ColourValue agenda)
{
    // 0xFFFFFFFF has to be caught here, because toColor would turn it into white.
    if (agenda == 0x00FFFFFFu)
        return colourtext::toColor(0x0000FFFFu);
    if (agenda == 0u || agenda == 0xFFFFFFFFu)
        return colourtext::toColor(0x00808080u);
    return colourtext::toColor(agenda);
}

namespace {
bool parseAll(const QStringList &texts, SectionColours &colours, QString *error)
{
    SectionColours parsed;
    for (int i = 0; i < SectionColours::Count; ++i) {
        // A missing text counts as empty, which fromText rejects, so fewer than nine texts always
        // fail.
        const QString t = i < texts.size() ? texts.at(i) : QString();
        const auto v = colourtext::fromText(t);
        if (!v) {
            if (error)
                *error = colourtext::invalidMessage(t);
            return false;
        }
        parsed.values[size_t(i)] = *v;
    }
    colours = parsed;
    return true;
}
} // namespace

bool readFromSettings(const Settings &settings, SectionColours &colours, QString *error)
{
    QStringList texts;
    // The texts are copied in order; parseAll reads the first nine of them.
    for (const QString &c : settings.colours)
        texts << c;
    return parseAll(texts, colours, error);
}

void copyToSettings(const SectionColours &colours, Settings &settings)
{
    for (int i = 0; i < SectionColours::Count; ++i)
        settings.colours[size_t(i)] = colourtext::toText(colours.values.at(size_t(i)));
}

void save(Database &db, const SectionColours &colours)
{
    SettingsStore store(db);
    // The full record is loaded first, so copyToSettings changes only its colour texts before it
    // is stored.
    Settings s = store.load();
    copyToSettings(colours, s);
    store.saveSectionColours(s);
}

bool readSet(const QString &path, SectionColours &colours, QString *error)
{
    QByteArray bytes;
    const inputfile::Problem problem = inputfile::readAll(path, MaxSetBytes, bytes);
    if (problem != inputfile::Problem::None) {
        if (error)
            *error = problem == inputfile::Problem::TooLarge || problem == inputfile::Problem::NotRegular
                         ? inputfile::message(problem, path, MaxSetBytes)
                         : QStringLiteral("Impossibile aprire il file \"%1\".").arg(path);
        return false;
    }
    if (!parseSet(bytes, colours, error)) {
        // parseSet leaves the error empty only for a short file, which selects the "not nine
        // colours" message; a bad line keeps its own message.
        if (error && error->isEmpty())
            *error = QStringLiteral("Il file \"%1\" non contiene nove colori.").arg(path);
        return false;
    }
    return true;
}

bool parseSet(const QByteArray &bytes, SectionColours &colours, QString *error)
{
    // Colour files are plain ASCII; any line end is accepted.
    QString all = QString::fromLatin1(bytes);
    // CRLF is replaced before a lone CR, so a Windows line end counts as one break, not two.
    all.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = all.split(QLatin1Char('\n'));
    // Only the single empty piece after a final line end is dropped; blank lines among the first
    // nine fail as colours, and lines after the ninth are ignored.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.size() < SectionColours::Count) {
        if (error)
            error->clear();
        return false;
    }
    return parseAll(lines.mid(0, SectionColours::Count), colours, error);
}

bool writeSet(const QString &path, const SectionColours &colours, QString *error)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        if (error)
            *error = QStringLiteral("Impossibile scrivere il file \"%1\".").arg(path);
        return false;
    }
    QByteArray out;
    for (ColourValue v : colours.values)
        out += colourtext::toText(v).toLatin1() + "\r\n";
    f.write(out);
    // A failed write or commit leaves any earlier file at that path in place.
    if (!f.commit()) {
        if (error)
            *error = QStringLiteral("Impossibile scrivere il file \"%1\".").arg(path);
        return false;
    }
    return true;
}

} // namespace sectioncolours
} // namespace vk
