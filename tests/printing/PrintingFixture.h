#pragma once

// An archive opened as the organizer opens it, with quick ways to put
// appointments, contacts and to-do items in it, and the text of a PDF as
// pdftotext reads it, for the printing tests.

#include "../store/ArchiveTestUi.h"
#include "agenda/AppointmentDraft.h"
#include "agenda/AppointmentStore.h"
#include "agenda/DoneTracking.h"
#include "app/OrganizerArchive.h"
#include "contacts/Contact.h"
#include "todo/TodoStore.h"

#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QTest>

namespace vk::test {

struct PrintArchive {
    ProgramDir pd;
    RecordingArchiveUi ui;
    std::unique_ptr<Archive> archive;

    PrintArchive()
    {
        archive = organizer::makeArchive(ui);
        archive->open(pd.path());
    }
    Database &db() { return archive->database(); }

    qint64 appointment(Kind kind, const QString &id, const QDate &date, const QString &note = QString(),
                       const QString &from = QString(), const QString &to = QString(), bool suspended = false)
    {
        AppointmentDraft d;
        d.kind = kind;
        d.date = date;
        d.description = id;
        d.notes = note;
        d.timeFrom = from.isEmpty() ? QStringLiteral("  :  ") : from;
        d.timeTo = to.isEmpty() ? QStringLiteral("  :  ") : to;
        d.suspended = suspended;
        return AppointmentStore(db()).insert(d, date);
    }
    qint64 oneShot(const QString &id, const QDate &date, const QString &note = QString(),
                   const QString &from = QString(), const QString &to = QString())
    {
        return appointment(Kind::OneShot, id, date, note, from, to);
    }
    void markDone(qint64 codimp, const QDate &day) { QVERIFY(DoneTracking::toggle(db(), codimp, day)); }

    qint64 contact(const QMap<QString, QString> &cols)
    {
        Contact c;
        for (auto it = cols.cbegin(); it != cols.cend(); ++it)
            c.setValue(it.key(), it.value());
        return ContactStore(db()).insert(c);
    }

    qint64 todo(const QString &id, int priority, const QString &note = QString(), bool done = false,
                int percent = 0, const QString &group = QString())
    {
        TodoDraft d;
        d.description = id;
        d.priority = priority;
        d.note = note;
        d.group = group;
        TodoStore store(db());
        const qint64 key = store.insert(d);
        if (done || percent) {
            d.done = done;
            d.percent = percent;
            store.update(key, d);
        }
        return key;
    }
};

// The words of the first page of a PDF file with their boxes (pdftotext
// -bbox), in reading order.
struct PdfWord {
    QString text;
    QRectF box;
};
inline QList<PdfWord> pdfWords(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                                          QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    QList<PdfWord> words;
    auto it = word.globalMatch(QString::fromUtf8(p.readAllStandardOutput()));
    while (it.hasNext()) {
        const auto m = it.next();
        words.append({m.captured(5), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                            QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return words;
}

// The text of a PDF file (pdftotext, keeping the page layout so that the
// rows read in their order); the pages are split at form feeds.
inline QStringList pdfPages(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                          pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        qWarning("pdftotext failed: %s", p.readAllStandardError().constData());
        return {};
    }
    // A font may draw "ffi" as one ligature glyph; read it back as letters.
    QString text;
    for (const QChar c : QString::fromUtf8(p.readAllStandardOutput()))
        text += c.unicode() >= 0xFB00 && c.unicode() <= 0xFB06 ? QString(c).normalized(QString::NormalizationForm_KC)
                                                               : QString(c);
    QStringList pages = text.split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// The positions of texts in a text, -1 for a missing one.
inline QList<qsizetype> positions(const QString &text, const QStringList &wanted)
{
    QList<qsizetype> at;
    for (const QString &w : wanted)
        at << text.indexOf(w);
    return at;
}

// Whether the texts stand in the text one after the other, in this order;
// the first one missing or out of order is named in a warning.
inline bool inOrder(const QString &text, const QStringList &wanted)
{
    qsizetype last = -1;
    for (const QString &w : wanted) {
        const qsizetype at = text.indexOf(w, last + 1);
        if (at < 0) {
            qWarning("missing or out of order: %s", qPrintable(w));
            return false;
        }
        last = at;
    }
    return true;
}

} // namespace vk::test
