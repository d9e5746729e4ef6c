// The address book under typing: 20 000 contacts, automatic search on, one
// keystroke in the search box reruns the list query, the counters, the
// first screen of the grid and the card of the first contact. The baseline
// is the bare list query of the same text, measured in the same run.
//
//   LC_ALL=it_IT.UTF-8 QT_QPA_PLATFORM=offscreen build/bench/bench_contactsearch [contacts]

#include "AppointmentGenerator.h"
#include "StandaloneShell.h"
#include "app/OrganizerArchive.h"
#include "contacts/Contact.h"
#include "contacts/ContactFilter.h"
#include "contacts/ui/ContactCard.h"
#include "contacts/ui/ContactModel.h"
#include "contacts/ui/ContactSection.h"
#include "shell/AppState.h"
#include "store/Archive.h"
#include "store/ArchiveUi.h"
#include "store/Database.h"
#include "store/DbError.h"
#include "store/Query.h"

#include <QApplication>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextStream>

using namespace vk;

namespace {
struct SilentArchiveUi : ArchiveUi {
    bool question(const QString &) override { return true; }
    void information(const QString &) override {}
    void warning(const QString &) override {}
};

// Names, companies and numbers as a real address book holds them.
void generate(Database &db, int total)
{
    static const QStringList surnames{"Rossi", "Russo", "Ferrari", "Esposito", "Bianchi", "Romano", "Colombo",
                                      "Ricci", "Marino", "Greco", "Bruno", "Gallo", "Conti", "De Luca",
                                      "Mancini", "Costa", "Giordano", "Rizzo", "Lombardi", "Moretti"};
    static const QStringList names{"Mario", "Laura", "Giuseppe", "Anna", "Luca", "Giulia", "Marco", "Sara",
                                   "Andrea", "Chiara", "Francesco", "Elena", "Paolo", "Martina", "Stefano"};
    static const QStringList groups{"Amici", "Lavoro", "Famiglia", "Fornitori", "Clienti", QString()};
    QRandomGenerator rnd(13);
    inTransaction(db, [&] {
        ContactStore store(db);
        for (int i = 0; i < total; ++i) {
            Contact c;
            c.ragsoc = QStringLiteral("%1 %2 %3")
                           .arg(surnames.at(rnd.bounded(surnames.size())), names.at(rnd.bounded(names.size())))
                           .arg(i);
            if (rnd.bounded(3) == 0)
                c.company = QStringLiteral("Società %1 S.r.l.").arg(rnd.bounded(2000));
            c.tel = QStringLiteral("06 %1").arg(rnd.bounded(1000000, 9999999));
            if (rnd.bounded(2) == 0)
                c.mobile = QStringLiteral("3%1 %2").arg(rnd.bounded(20, 99)).arg(rnd.bounded(1000000, 9999999));
            c.email = QStringLiteral("contatto%1@esempio.it").arg(i);
            c.gruppo = groups.at(rnd.bounded(groups.size()));
            if (rnd.bounded(4) == 0)
                c.note = QStringLiteral("Richiamare per il preventivo. ").repeated(rnd.bounded(1, 20));
            store.insert(c);
        }
    });
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const int total = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 20000;
    QTemporaryDir dir;
    try {
        SilentArchiveUi ui;
        test::StandaloneShell shell;
        AppState &state = shell.state();
        auto archive = organizer::makeArchive(ui);
        archive->openIn(dir.path(), dir.path());
        generate(archive->database(), total);
        state.setArchive(std::move(archive));
        state.programFolder = dir.path();
        state.workFolder = dir.path();
        state.readSettings();

        ContactSection tab(shell);
        tab.startupStep(StartupStep::GroupLists);
        tab.settingsLoaded();
        tab.resize(1000, 700);
        tab.show();
        tab.reload();
        QApplication::processEvents();
        auto *search = tab.findChild<QLineEdit *>(QStringLiteral("Edit_ragsoc"));

        // Baseline: the bare list query of one search text.
        ContactFilter f;
        f.text = QStringLiteral("ross");
        const bench::Timing query = bench::timeIt([&] {
            const ContactQuery cq(f);
            Query q(*state.database());
            q.setSql(cq.selectSql());
            cq.bind(q);
            q.open();
            return q.rowCount();
        });
        // One keystroke: the text grows by a letter (the list query,
        // counters and navigator run from the text's change), then the
        // grid's first screen and the card are painted.
        const QStringList typed{"r", "ro", "ros", "ross", "rossi", "rossi m", "rossi ma"};
        int step = 0;
        const bench::Timing key = bench::timeIt([&] {
            search->setText(typed.at(step++ % typed.size()));
            tab.drawCard();
            tab.grid()->viewport()->repaint();
            tab.card()->repaint();
            return tab.model()->rowCount();
        });
        // The card alone, for the selected contact.
        const bench::Timing card = bench::timeIt([&] {
            tab.drawCard();
            tab.card()->repaint();
            return 1;
        });
        constexpr double FrameMs = 1000.0 / 60;
        out << total << " contacts\n"
            << "bare list query ('ross'):          " << QString::number(query.ms, 'f', 3) << " ms, " << query.rows
            << " rows\n"
            << "keystroke (query, counters, grid, card): " << QString::number(key.ms, 'f', 3) << " ms\n"
            << "card drawn and painted:            " << QString::number(card.ms, 'f', 3) << " ms\n";
        const bool goal = key.ms < FrameMs;
        out << "goal (a keystroke under a frame, " << QString::number(FrameMs, 'f', 1)
            << " ms): " << (goal ? "met" : "NOT met") << "\n";
        return goal ? 0 : 1;
    } catch (const DbError &e) {
        QTextStream(stderr) << "bench_contactsearch: " << e.message() << "\n";
        return 2;
    }
}
