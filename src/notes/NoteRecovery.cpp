/*
 * Keeps crash-recovery copies of unsaved note text as files in a subfolder of the work folder, one
 * per note key. write and remove manage a note's copy, pending reads back every valid copy at
 * start, and keepAside moves one into the kept subfolder as plain text. Times come from the given
 * Clock, which stamps both the copies and the kept names.
 */
#include "notes/NoteRecovery.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>
#include <algorithm>

namespace vk {

namespace {
// A copy is one line of JSON naming the note, then the text in UTF-8.
QByteArray header(qint64 codnot, const QString &title, const QDateTime &written)
{
    // Compact JSON holds no raw newline, so the first '\n' in the file ends the header.
    QJsonObject o;
    o.insert(QStringLiteral("codnot"), codnot);
    o.insert(QStringLiteral("id"), title);
    o.insert(QStringLiteral("written"), written.toString(Qt::ISODate));
    return QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n';
}
} // namespace

NoteRecovery::NoteRecovery(const QString &workFolder, const Clock &clock) : m_work(workFolder), m_clock(clock) {}

QString NoteRecovery::folder() const { return QDir(m_work).filePath(QStringLiteral("recupero-note")); }

QString NoteRecovery::keptFolder() const { return QDir(folder()).filePath(QStringLiteral("conservate")); }

QString NoteRecovery::pathOf(qint64 codnot) const
{
    return QDir(folder()).filePath(QStringLiteral("nota-%1.txt").arg(codnot));
}

bool NoteRecovery::write(qint64 codnot, const QString &title, const QString &text) const
{
    // mkpath creates both folder levels as needed and succeeds when they already exist.
    if (!QDir().mkpath(folder()))
        return false;
    // Each note has one fixed file name, so a new write replaces the previous copy whole; commit
    // returns false if any write failed.
    QSaveFile f(pathOf(codnot));
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(header(codnot, title, m_clock.now()));
    f.write(text.toUtf8());
    return f.commit();
}

void NoteRecovery::remove(qint64 codnot) const { QFile::remove(pathOf(codnot)); }

QList<NoteRecovery::Copy> NoteRecovery::pending() const
{
    QList<Copy> out;
    // The glob also accepts names such as "nota-x.txt"; the pattern keeps only names with digits
    // between the prefix and the extension.
    static const QRegularExpression name(QStringLiteral("^nota-(\\d+)\\.txt$"));
    const QFileInfoList files = QDir(folder()).entryInfoList({QStringLiteral("nota-*.txt")}, QDir::Files);
    for (const QFileInfo &info : files) {
        if (!name.match(info.fileName()).hasMatch())
            continue;
        QFile f(info.filePath());
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray all = f.readAll();
        const qsizetype eol = all.indexOf('\n');
        // A file with no newline, or with no codnot in its header, is skipped and left in place.
        const QJsonObject o = QJsonDocument::fromJson(all.left(eol < 0 ? 0 : eol)).object();
        if (eol < 0 || !o.contains(QStringLiteral("codnot")))
            continue;
        Copy c;
        c.codnot = o.value(QStringLiteral("codnot")).toInteger();
        c.title = o.value(QStringLiteral("id")).toString();
        // An absent or malformed time gives an invalid QDateTime.
        c.written = QDateTime::fromString(o.value(QStringLiteral("written")).toString(), Qt::ISODate);
        c.text = QString::fromUtf8(all.mid(eol + 1));
        c.path = info.filePath();
        out << c;
    }
    // Sorted by write time, oldest first.
    std::sort(out.begin(), out.end(), [](const Copy &a, const Copy &b) { return a.written < b.written; });
    return out;
}

QString NoteRecovery::keepAside(const Copy &copy) const
{
    if (!QDir().mkpath(keptFolder()))
        return {};
    // Example: note 12 kept twice within the same second gets nota-12-<stamp>.txt, then
    // nota-12-<stamp>-2.txt.
    const QString stamp = m_clock.now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = QDir(keptFolder()).filePath(QStringLiteral("nota-%1-%2.txt").arg(copy.codnot).arg(stamp));
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = QDir(keptFolder()).filePath(QStringLiteral("nota-%1-%2-%3.txt").arg(copy.codnot).arg(stamp).arg(n));
    // The kept file holds the text alone, readable by any editor.
    QSaveFile f(target);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(copy.text.toUtf8());
    if (!f.commit())
        return {};
    // The original copy is removed only after the kept file is committed; any earlier failure
    // returns "" and leaves it in place.
    QFile::remove(copy.path);
    return target;
}

QString NoteRecovery::restoreQuestion(const Copy &copy, bool noteExists)
{
    // With an invalid time, the "(del ...)" part is left out of the question.
    const QString when = copy.written.isValid() ? copy.written.toString(QStringLiteral("dd/MM/yyyy HH:mm")) : QString();
    const QString what = noteExists
        ? QStringLiteral("Ho trovato delle modifiche non salvate alla nota \"%1\"").arg(copy.title)
        : QStringLiteral("Ho trovato il testo non salvato della nota \"%1\", che non è più nell'archivio").arg(copy.title);
    return what + (when.isEmpty() ? QString() : QStringLiteral(" (del %1)").arg(when))
        + QStringLiteral(", rimaste in sospeso quando il programma è stato chiuso all'improvviso.\n"
                         "Vuoi recuperarle?");
}

QString NoteRecovery::keptMessage(const QString &path)
{
    return QStringLiteral("La nota nell'archivio resta com'era. Il testo recuperato è stato messo da parte nel file:\n%1")
        .arg(QDir::toNativeSeparators(path));
}

} // namespace vk
