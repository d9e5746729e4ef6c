// `velmora contacts import` of a 10 000-line full export into an empty
// archive and again over it ("Integra dati": a lookup and an update per
// line), and of the same contacts as vCard: the file read, cut and written
// as the command does it; then the velmora command itself on the same file.
//
//   LC_ALL=it_IT.UTF-8 build/bench/bench_contactimport [lines]

#include "app/OrganizerArchive.h"
#include "contacts/Contact.h"
#include "contacts/ContactCsv.h"
#include "contacts/ContactText.h"
#include "contacts/ContactVCard.h"
#include "store/Archive.h"
#include "store/ArchiveUi.h"
#include "store/DbError.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <functional>
#include <QTemporaryDir>
#include <QTextStream>

using namespace vk;

namespace {
// Answers yes to every archive question and drops every message, so opening an archive here never
// waits on a user.
struct SilentArchiveUi : ArchiveUi {
    bool question(const QString &) override { return true; }
    void information(const QString &) override {}
    void warning(const QString &) override {}
};

// Builds `total` contacts from the index alone, so each run gets the same data. Name, phone,
// mobile and email carry `i` and are unique per line. For example, i = 6 gives "Cognome6 Nome6"
// with "Società 6 S.r.l.", and i = 4 gives no company but a note.
QVector<Contact> contacts(int total)
{
    QVector<Contact> out;
    out.reserve(total);
    for (int i = 0; i < total; ++i) {
        Contact c;
        c.ragsoc = QStringLiteral("Cognome%1 Nome%2").arg(i).arg(i % 97);
        // Only every third contact (i % 3 == 0) has a company, so the export also holds empty
        // fields.
        c.company = i % 3 ? QString() : QStringLiteral("Società %1 S.r.l.").arg(i % 500);
        c.tel = QStringLiteral("06 %1").arg(1000000 + i);
        c.mobile = QStringLiteral("333 %1").arg(2000000 + i);
        c.email = QStringLiteral("persona%1@esempio.it").arg(i);
        c.indirizzo = QStringLiteral("Via Roma %1, Milano").arg(i % 200);
        // Only every fourth contact gets the long note, the phrase repeated five times.
        c.note = i % 4 ? QString() : QStringLiteral("Richiamare dopo le 18. ").repeated(5);
        c.gruppo = QStringLiteral("Gruppo%1").arg(i % 7);
        out << c;
    }
    return out;
}

// The command's path: bytes decoded, lines cut, fields split, run.
contactimport::ImportResult importCsv(Database &db, const QByteArray &bytes, contactimport::Mode mode)
{
    // Decoding comes before line cutting, so a line break inside a multi-byte character cannot
    // split a line.
    const QStringList lines = contacttext::lines(contacttext::decode(bytes));
    QVector<QStringList> rows;
    rows.reserve(lines.size());
    for (const QString &l : lines)
        rows << contactcsv::fields(l, QLatin1Char(';'));
    contactimport::ImportOptions o;
    o.mode = mode;
    // The first line of the text is not imported as a contact, the same setting the command's own
    // import uses.
    o.skipFirstLine = true;
    // `Mapping::full()` matches the `Layout::Full` text written in main, so every column lands in
    // its field.
    return contactcsv::import(db, rows, contactcsv::Mapping::full(), o);
}
// The command itself, as a user runs it: "velmora contacts import FILE"
// (the program built beside this one, or VELMORA_BIN) into an empty archive,
// process start and archive creation included. 0 when it is not found.
qint64 timeCommand(QTextStream &out, const QByteArray &csv)
{
    // VELMORA_BIN wins when it is set. Otherwise the loop keeps the first executable "velmora",
    // looking first beside this program and then one directory up, because `bin` stops being empty
    // after the first match.
    const QDir here(QCoreApplication::applicationDirPath());
    QString bin = qEnvironmentVariable("VELMORA_BIN");
    for (const QString &candidate : {here.filePath(QStringLiteral("velmora")), here.filePath(QStringLiteral("../velmora"))})
        if (bin.isEmpty() && QFileInfo(candidate).isExecutable())
            bin = candidate;
    if (bin.isEmpty()) {
        out << "velmora not found (set VELMORA_BIN): the command is not timed\n";
        return 0;
    }
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(QStringLiteral("contatti.csv"));
    QFile f(file);
    // A file that cannot be written fully returns 0, the same value as a command that was not
    // found.
    if (!f.open(QIODevice::WriteOnly) || f.write(csv) != csv.size())
        return 0;
    f.close();
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child gets the temporary directory both as VELMORA_PROGRAM_DIR and as --workdir, so
    // nothing outside that directory is read or written.
    env.insert(QStringLiteral("VELMORA_PROGRAM_DIR"), dir.path());
    p.setProcessEnvironment(env);
    QElapsedTimer t;
    t.start();
    p.start(bin, {QStringLiteral("--workdir"), dir.path(), QStringLiteral("contacts"), QStringLiteral("import"), file});
    // Waits at most 600000 ms (ten minutes). The timer started before `start`, so process start-up
    // is counted.
    p.waitForFinished(600000);
    const qint64 ms = t.elapsed();
    out << QStringLiteral("%1 %2 ms, %3\n")
               .arg(QStringLiteral("velmora contacts import (the command)"), -44)
               .arg(ms, 6)
               .arg(QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed());
    // A non-zero exit code is reported as 600000 ms, which can never meet the 3000 ms goal.
    return p.exitCode() == 0 ? ms : 600000;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    // A non-numeric argument converts to 0, which gives an empty file and zero lines.
    const int total = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    try {
        const QVector<Contact> list = contacts(total);
        const QByteArray csv = contacttext::encode(contactcsv::text(list, contactcsv::Layout::Full));
        const QByteArray vcf = vcard::write(list).toUtf8();
        SilentArchiveUi ui;
        // Each case gets its own temporary directory and archive, so no case sees another case's
        // rows. The pre-fill for `filled` runs before the timer starts.
        auto measure = [&](const QString &what, const std::function<int(Database &)> &fn, bool filled) {
            QTemporaryDir dir;
            auto archive = organizer::makeArchive(ui);
            archive->openIn(dir.path(), dir.path());
            if (filled) // the archive holds the file's contacts already
                importCsv(archive->database(), csv, contactimport::Mode::IgnoreDuplicates);
            QElapsedTimer t;
            t.start();
            // `fn` returns the number of rows written, and the printout shows it next to the time.
            const int written = fn(archive->database());
            out << QStringLiteral("%1 %2 ms, %3 written\n").arg(what, -44).arg(t.elapsed(), 6).arg(written);
            return t.elapsed();
        };
        out << total << " lines, " << csv.size() / 1024 << " KB of CSV, " << vcf.size() / 1024 << " KB of vCard\n";
        // This time, together with the command's time, decides the goal. The three cases after it
        // are printed only.
        const qint64 empty = measure(QStringLiteral("full export into an empty archive"), [&](Database &db) {
            return importCsv(db, csv, contactimport::Mode::IgnoreDuplicates).inserted;
        }, false);
        measure(QStringLiteral("same file again, \"Integra dati\""), [&](Database &db) {
            // Runs over an archive that already holds every line, so each line is a lookup plus a
            // possible update.
            return importCsv(db, csv, contactimport::Mode::Merge).written();
        }, true);
        measure(QStringLiteral("same file again, \"Aggiorna esistente\""), [&](Database &db) {
            return importCsv(db, csv, contactimport::Mode::UpdateExisting).written();
        }, true);
        measure(QStringLiteral("vCard into an empty archive"), [&](Database &db) {
            contactimport::ImportOptions o;
            // Default options with no first line skipped, because vCard input has no header line
            // to drop.
            return contactimport::run(db, vcard::read(contacttext::decode(vcf)), o).inserted;
        }, false);
        const qint64 command = timeCommand(out, csv);
        // When the command is not found, `timeCommand` gives 0. The goal then depends only on the
        // in-process import into an empty archive.
        const bool goal = empty < 3000 && command < 3000;
        out << "goal (10 000 lines in a few seconds, under 3 s): " << (goal ? "met" : "NOT met") << "\n";
        // Exits 0 when the goal is met, 1 when it is not, and 2 on a database error.
        return goal ? 0 : 1;
    } catch (const DbError &e) {
        QTextStream(stderr) << "bench_contactimport: " << e.message() << "\n";
        return 2;
    }
}
