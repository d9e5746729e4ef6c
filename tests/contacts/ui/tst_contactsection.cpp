/*
 * Qt Test suite that drives the contacts tab through the ContactsUi fixture. Each slot builds a
 * fresh fixture, seeds rows with add or yearlyRow, reloads, then presses controls by object name
 * and checks the listed names, the stored rows and the recorded messages. Dialogs run through the
 * driver structs, and outside addresses go to recording openers instead of the desktop.
 * ui.messages.answers queues the replies to questions in the order they are asked. The last two
 * slots call contactimport directly and watch the file system with inotify and planted symlinks.
 */
#include "ContactsUiFixture.h"
#include "../../todo/TodoFixture.h"
#include "agenda/AgendaRequests.h"
#include "agenda/ui/AppointmentFields.h"
#include "contacts/ContactCsv.h"
#include "contacts/ContactImport.h"
#include "contacts/ContactLinks.h"
#include "contacts/ContactRequests.h"
#include "contacts/ContactVCard.h"
#include "contacts/ui/ContactCard.h"
#include "contacts/ui/ContactDialog.h"
#include "contacts/ui/ContactModel.h"
#include "shell/ui/GroupFilterBar.h"
#include "platform/gui/Telephony.h"
#include "todo/ui/TodoSection.h"
#include "tools/TableCounters.h"

#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QImage>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <sys/inotify.h>
#include <unistd.h>

using namespace vk;
using namespace vk::test;

namespace {
// Insertion order matters: the insertion-order sort in orderMenu expects the three contacts in
// exactly this sequence.
void fillSome(ContactsUi &ui)
{
    ui.add({{"ragsoc", "Rossi Mario"}, {"company", "Rossi & Figli"}, {"tel", "06 1234567"}, {"gruppo", "Amici"}});
    ui.add({{"ragsoc", "Bianchi Laura"}, {"company", "SOCIETÀ ALFA"}, {"gruppo", "Lavoro"}, {"mobile", "333 999"}});
    ui.add({{"ragsoc", "Verdi Anna"}, {"email", "anna@esempio.it"}});
}
} // namespace

class TestContactSection : public QObject {
    Q_OBJECT

private slots:
    // Typing searches at each keystroke; the field, the group and the
    // empty-field buttons narrow the list; the counters follow.
    void searchFieldGroupAndCounters()
    {
        ContactsUi ui;
        fillSome(ui);
        // Created before the reload so the total sent by that reload is recorded.
        RequestLog<TableTotal> totals(ui.shell);
        ui.tab->reload();
        auto *count = ui.find<QLabel>("Panel_Conteggio_Contatti");
        // Unfiltered, the label shows the total followed by three spaces; filtered, it shows
        // "shown / total".
        QCOMPARE(count->text(), QString("3   "));
        QCOMPARE(totals.last().total, 3);
        QCOMPARE(ui.listed(), QStringList({"Bianchi Laura", "Rossi Mario", "Verdi Anna"}));

        QTest::keyClicks(ui.search(), "societ");
        // insert() changes the text as typing would, so the automatic search still runs for the
        // accented letter.
        ui.search()->insert("à"); // a key the test keyboard lacks
        QCOMPARE(ui.listed(), QStringList({"Bianchi Laura"}));
        QCOMPARE(count->text(), QString("1 / 3   "));
        // The clear button is enabled only while the search field holds text.
        QVERIFY(ui.button("SpeedButtonClearName")->isEnabled());

        ui.button("SpeedButtonClearName")->click();
        QCOMPARE(ui.listed().size(), 3);
        ui.find<QComboBox>("ComboBox_KindFindContact")->setCurrentIndex(3); // "Telefono/Cellulare"
        QTest::keyClicks(ui.search(), "99");
        QCOMPARE(ui.listed(), QStringList({"Bianchi Laura"}));

        // "[ VUOTO ]": who has no telephone and no mobile.
        ui.button("SpeedButtonCampoVuoto")->click();
        // The empty-field button writes its marker into the search field and stays disabled until
        // the field is cleared.
        QCOMPARE(ui.search()->text(), QString("[ VUOTO ]"));
        QCOMPARE(ui.listed(), QStringList({"Verdi Anna"}));
        QVERIFY(!ui.button("SpeedButtonCampoVuoto")->isEnabled());
        ui.button("SpeedButtonClearName")->click();

        // The group filter: typed text is a part of a name, any case;
        // "[ VUOTO ]" lists the contacts without a group.
        QComboBox *group = ui.tab->groupField()->combo();
        // "ami" matches the group by a lower-case part of its name.
        QTest::keyClicks(group->lineEdit(), "ami");
        QCOMPARE(ui.listed(), QStringList({"Rossi Mario"}));
        ui.button("SpeedButtonGruppoVuoto")->click();
        QCOMPARE(ui.listed(), QStringList({"Verdi Anna"}));
        QVERIFY(!ui.button("SpeedButtonGruppoVuoto")->isEnabled());
        ui.button("SpeedButtonClearGroup")->click();
        QCOMPARE(ui.listed().size(), 3);

        // Automatic search off: typing waits for Enter, so does a new field.
        ui.find<QComboBox>("ComboBox_KindFindContact")->setCurrentIndex(0);
        // Unchecking automatic search produces an informational message, checked on the next line.
        ui.find<QCheckBox>("CheckBoxAutoFindContact")->click();
        QVERIFY(ui.messages.lastText().startsWith("Hai disattivato la ricerca automatica"));
        QTest::keyClicks(ui.search(), "verdi");
        // With automatic search off, changing the field does not search either; the list keeps all
        // three rows until Return.
        ui.find<QComboBox>("ComboBox_KindFindContact")->setCurrentIndex(1);
        QCOMPARE(ui.listed().size(), 3);
        QTest::keyClick(ui.search(), Qt::Key_Return);
        QCOMPARE(ui.listed(), QStringList({"Verdi Anna"}));
    }

    void orderMenu()
    {
        ContactsUi ui;
        fillSome(ui);
        ui.tab->reload();
        pick(ui.tab->orderMenu(), "AlfabeticoDESC");
        QCOMPARE(ui.listed(), QStringList({"Verdi Anna", "Rossi Mario", "Bianchi Laura"}));
        pick(ui.tab->orderMenu(), "InserimentoASC");
        // The insertion-order sort lists the rows as fillSome added them.
        QCOMPARE(ui.listed(), QStringList({"Rossi Mario", "Bianchi Laura", "Verdi Anna"}));
    }

    // Add with Enter: the save rules, NULL for empty fields, the new group
    // added once; "Inserisci" keeps the dialog open for the next one, its
    // fields emptied.
    void addContactsWithTheKeyboard()
    {
        ContactsUi ui;
        // The lambda runs while the dialog is shown. "Add" saves and keeps the dialog open; Return
        // in another field saves the second contact and closes it.
        ContactDialogDriver driver(ui.shell, [](QDialog *d) {
            auto *dlg = static_cast<ContactDialog *>(d);
            QLineEdit *name = dlg->edit("Edit_ragsoc");
            QCOMPARE(dlg->focusWidget(), name);
            QVERIFY(!child<QToolButton>(d, "SpeedButtonAddClose")->isEnabled());
            // Saved as "Rossi  mario": the first letter is upper-cased and the ';' becomes a
            // space, which leaves two spaces.
            QTest::keyClicks(name, "rossi; mario");
            QTest::keyClicks(dlg->edit("Edit_tel"), "06 1234567");
            dlg->groupBox()->setEditText("Clienti");
            child<QToolButton>(d, "SpeedButtonAdd")->click();
            // Every field as for a new contact: empty, the group the list
            // is filtered on (none here).
            QCOMPARE(name->text(), QString());
            QCOMPARE(dlg->edit("Edit_tel")->text(), QString());
            QCOMPARE(dlg->groupBox()->currentText(), QString());
            QCOMPARE(dlg->focusWidget(), name);
            // The field with the focus wears the section colour, as in the
            // other dialogs.
            QTRY_VERIFY(name->palette().color(QPalette::Base) != QApplication::palette().color(QPalette::Base));
            QTest::keyClicks(name, "bianchi");
            // Return pressed in a field other than the name still saves and closes.
            QTest::keyClick(dlg->edit("Edit_soc"), Qt::Key_Return);
            QVERIFY(!d->isVisible());
        });
        ui.button("SpeedButton_AddContact")->click();
        QCOMPARE(driver.opened, QStringList({"TAggConForm"}));
        // The default order is alphabetical, so the first contact added is at row 1.
        QCOMPARE(ui.listed(), QStringList({"Bianchi", "Rossi  mario"}));
        const qint64 rossi = ui.tab->model()->list().key(1);
        QCOMPARE(ui.stored(rossi).tel, QString("06 1234567"));
        // Fields never typed in are stored as NULL, not as empty strings.
        QCOMPARE(ui.count(QString("SELECT COUNT(*) FROM VLcon63 WHERE codcon = %1 AND company IS NULL AND note IS NULL")
                              .arg(rossi)),
                 1);
        // The new group gets exactly one row even though two contacts were saved.
        QCOMPARE(ui.count("SELECT COUNT(*) FROM VLcat80 WHERE sezione = 'C' AND id = 'Clienti'"), 1);
        QVERIFY(ui.tab->groupField()->items().contains("Clienti"));
        // The counter already reflects the two contacts added through the dialog.
        QCOMPARE(ui.find<QLabel>("Panel_Conteggio_Contatti")->text(), QString("2   "));
    }

    // Modify: the fields come from the row; "Cerca" offers each yearly
    // appointment named like the contact until one is accepted.
    void modifyAndLinkABirthdayWithCerca()
    {
        ContactsUi ui;
        fillSome(ui);
        // The three ids differ in wording and case; only the third row's key is kept, to check
        // which row ends up linked.
        ui.yearlyRow("Compleanno di Rossi Mario", QDate(1970, 1, 5));
        ui.yearlyRow("Onomastico ROSSI MARIO", QDate(1970, 3, 19));
        const qint64 third = ui.yearlyRow("Festa di rossi mario", QDate(1975, 11, 27));
        ui.tab->reload();
        ui.tab->selectRow(1);
        const qint64 key = ui.tab->currentKey();
        // "Cerca" asks about each matching appointment in turn. The first two answers refuse and
        // the third accepts, so exactly three questions are asked.
        ui.messages.answers = {false, false, true};
        ContactDialogDriver driver(ui.shell, [&](QDialog *d) {
            auto *dlg = static_cast<ContactDialog *>(d);
            QCOMPARE(dlg->edit("Edit_ragsoc")->text(), QString("Rossi Mario"));
            QCOMPARE(dlg->groupBox()->currentText(), QString("Amici"));
            QCOMPARE(dlg->birthdayButton()->text(), QString("Compleanno"));
            dlg->birthdayButton()->click();
            // With no appointment linked, "Dissocia" is disabled and the modify entry reads
            // "Inserisci".
            QVERIFY(!dlg->birthdayMenu()->findChild<QAction *>("Dissocia1")->isEnabled());
            QCOMPARE(dlg->birthdayMenu()->findChild<QAction *>("Modifica1")->text(), QString("Inserisci"));
            pick(dlg->birthdayMenu(), "Cerca1");
            dlg->birthdayMenu()->hide();
            // Once linked, the button shows the appointment's day and month, here from 1975-11-27.
            QCOMPARE(dlg->birthdayButton()->text(), QString("27 novembre"));
            QTest::keyClicks(dlg->edit("Edit_mobile"), "347 1");
            QTest::keyClick(dlg->edit("Edit_mobile"), Qt::Key_Return);
        });
        const QPoint cell = ui.tab->grid()->visualRect(ui.tab->model()->index(1, 0)).center();
        // A click selects the row and the double-click on the same cell opens the modify dialog.
        QTest::mouseClick(ui.tab->grid()->viewport(), Qt::LeftButton, {}, cell);
        QTest::mouseDClick(ui.tab->grid()->viewport(), Qt::LeftButton, {}, cell);
        QCOMPARE(driver.opened, QStringList({"TModConForm"}));
        QCOMPARE(ui.messages.asked.at(0).text, QString(" Associare \"Rossi Mario\" all'impegno \"Compleanno di Rossi Mario\""));
        QCOMPARE(ui.messages.count(), 3);
        // Only one yearly row points at the contact, and it is the third one; count() also reads
        // the dayindex value here.
        QCOMPARE(ui.count(QString("SELECT COUNT(*) FROM VLarc66 WHERE dayindex = %1").arg(key)), 1);
        QCOMPARE(ui.count(QString("SELECT dayindex FROM VLarc66 WHERE codimp = %1").arg(third)), key);
        QCOMPARE(ui.stored(key).mobile, QString("347 1"));
        // The edited contact stays current after the save.
        QCOMPARE(ui.tab->currentRow(), 1);
        ui.tab->drawCard();
        QVERIFY(ui.tab->card()->birthdayBox()->isVisibleTo(ui.tab->card()));
        QCOMPARE(ui.tab->card()->birthdayLabel()->text(), QString("27 novembre"));
        // The birthday box shortens the Skype and fax rows beside it, no other.
        ContactCard *card = ui.tab->card();
        // Delivers the pending layout requests so the widths below are final.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const int whole = card->field("company")->width();
        for (const char *column : {"gruppo", "tel", "mobile", "email", "site"})
            QVERIFY2(card->field(column)->width() == whole, column);
        QCOMPARE(card->address()->width(), whole);
        for (const char *column : {"skype", "fax"})
            QVERIFY2(card->field(column)->width() < whole, column);
        // Without the box they take the whole width again.
        const Contact plain = ui.stored(key);
        // An empty second argument means no birthday, so the box is hidden and the shortened rows
        // widen again.
        card->showContact(&plain, {});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        for (const char *column : {"skype", "fax"})
            QVERIFY2(card->field(column)->width() == card->field("company")->width(), column);
    }

    // "Inserisci" of the birthday menu opens the yearly add dialog in
    // birthday mode; the appointment it stores is linked to the contact.
    void insertABirthdayThroughTheYearlySection()
    {
        ContactsUi ui;
        ui.add({{"ragsoc", "Verdi Anna"}, {"email", "anna@esempio.it"}});
        ui.tab->reload();
        const qint64 key = ui.tab->currentKey();
        // The two drivers hook different dialog types. The yearly dialog opens from inside the
        // contact dialog's menu, checks its prefilled fields and stores the appointment.
        AppointmentDialogDriver yearly(ui.shell, [](AppointmentDialog *d) {
            QCOMPARE(d->fields()->description()->text(), QString("Compleanno di Verdi Anna"));
            QCOMPARE(d->fields()->search()->text(), QString("Verdi Anna"));
            // The e-mail is carried over as a mailto attachment.
            QCOMPARE(d->fields()->attachment()->text(), QString("mailto:anna@esempio.it"));
            d->insertAndClose();
        });
        ContactDialogDriver driver(ui.shell, [](QDialog *d) {
            auto *dlg = static_cast<ContactDialog *>(d);
            dlg->birthdayButton()->click();
            pick(dlg->birthdayMenu(), "Modifica1");
            dlg->birthdayMenu()->hide();
            // After the insert the button no longer shows the plain "Compleanno" caption, so a
            // link exists.
            QVERIFY(dlg->birthdayButton()->text() != QString("Compleanno"));
            d->reject();
        });
        ui.tab->openModify();
        QCOMPARE(yearly.opened.size(), 1);
        QCOMPARE(ui.count(QString("SELECT COUNT(*) FROM VLarc66 WHERE flag = 'Y' AND dayindex = %1").arg(key)), 1);
    }

    // Delete asks with a closing phrase, then offers the linked birthday.
    void deleteWithItsBirthday()
    {
        ContactsUi ui;
        fillSome(ui);
        ui.tab->reload();
        ui.tab->selectRow(2); // Verdi Anna, the last row
        const qint64 key = ui.tab->currentKey();
        ui.yearlyRow("Compleanno di Verdi Anna", QDate(1980, 2, 2), key);
        ui.yearlyRow("Altro compleanno", QDate(1980, 2, 3), key);
        // The first answer confirms the delete, the second accepts removing the linked
        // appointment.
        ui.messages.answers = {true, true};
        ui.button("SpeedButtonDelContact")->click();
        QVERIFY(ui.messages.asked.at(0).text.startsWith(" Stai per eliminare \"Verdi Anna\""));
        // Only the first linked appointment is named, yet no VLarc66 row remains afterwards, so
        // the second linked row is gone as well.
        QCOMPARE(ui.messages.asked.at(1).text, QString(" Eliminare anche l'impegno collegato \"Compleanno di Verdi Anna\""));
        QCOMPARE(ui.listed(), QStringList({"Bianchi Laura", "Rossi Mario"}));
        // Deleting the last row moves the selection to the row above.
        QCOMPARE(ui.tab->currentRow(), 1); // the row before the deleted last one
        QCOMPARE(ui.count("SELECT COUNT(*) FROM VLarc66"), 0);

        // No: nothing changes. A contact without birthday asks once.
        ui.messages.asked.clear();
        ui.messages.answers = {false};
        ui.button("SpeedButtonDelContact")->click();
        QCOMPARE(ui.listed().size(), 2);
        ui.messages.answers = {true};
        ui.tab->selectRow(0);
        ui.button("SpeedButtonDelContact")->click();
        // Two questions since the clear: the refused delete asked one, and this contact, which has
        // no birthday, asked just one.
        QCOMPARE(ui.messages.count(), 2);
        QCOMPARE(ui.listed(), QStringList({"Rossi Mario"}));
        QCOMPARE(ui.tab->currentRow(), 0);
    }

    void duplicateKeepsEveryFieldButNoBirthday()
    {
        ContactsUi ui;
        const qint64 key = ui.add({{"ragsoc", "Rossi Mario"}, {"note", "riga 1\nriga 2"}, {"foto", "/x/y.jpg"},
                                   {"allegato3", "mailto:a@b.it"}, {"skype", "mario"}});
        // The original is linked to a yearly row, so the copy can be checked for having no such
        // link.
        ui.yearlyRow("Compleanno", QDate(1970, 1, 1), key);
        ui.tab->reload();
        ui.button("SpeedButtonDupliContact")->click();
        QCOMPARE(ui.listed().size(), 2);
        // Both rows share the same name, so the copy's key is whichever listed key is not the
        // original's.
        const qint64 copy = ui.tab->model()->list().key(0) == key ? ui.tab->model()->list().key(1)
                                                                  : ui.tab->model()->list().key(0);
        Contact expected = ui.stored(key);
        expected.codcon = copy;
        // Every stored field matches the original except the key.
        QCOMPARE(ui.stored(copy), expected);
        // Deleting the copy offers no birthday.
        ui.tab->selectRow(ui.tab->model()->list().rowOfKey(copy));
        ui.button("SpeedButtonDelContact")->click();
        // Only the delete question is asked, and the original's yearly row remains.
        QCOMPARE(ui.messages.count(), 1);
        QCOMPARE(ui.count("SELECT COUNT(*) FROM VLarc66"), 1);
    }

    // The card: title rule, photo from "pics", birthday, buttons enabled by
    // what the contact holds, attachment captions; an empty list disables
    // everything.
    void cardOfTheSelectedContact()
    {
        ContactsUi ui;
        QDir(ui.pd.path()).mkpath("pics");
        QImage img(20, 30, QImage::Format_RGB32);
        img.fill(Qt::blue);
        // A valid picture and, next to it, a file that is not an image.
        QVERIFY(img.save(ui.pd.file("pics/mario.png")));
        QFile bad(ui.pd.file("pics/rotta.jpg"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("questa non è una foto");
        bad.close();
        const qint64 mario = ui.add({{"ragsoc", "Rossi Mario Alessandro Giuseppe"}, {"foto", "C:\\foto\\mario.png"},
                                     {"site", "http://"}, {"tel", "06 1"}, {"allegato2", "/doc/lettera.odt"},
                                     {"indirizzo", "Via Roma 1"}});
        ui.add({{"ragsoc", "Verdi"}, {"foto", "/manca/verdi.jpg"}, {"site", "HTTP://"}, {"email", "v@e.it"}});
        ui.add({{"ragsoc", "Zeta"}, {"foto", ui.pd.file("pics/rotta.jpg")}});
        ui.yearlyRow("Compleanno", QDate(1970, 11, 27), mario);
        ui.tab->reload();
        ContactCard *card = ui.tab->card();
        ui.tab->drawCard();
        // A long name is cut and ends in "..."; the short one at 789 is padded with spaces.
        QCOMPARE(card->title()->text(), QString("Rossi Mario Alessandro Giu..."));
        QVERIFY(card->photo()->isVisibleTo(card));
        QCOMPARE(card->photo()->pixmap().height(), 112);
        QCOMPARE(card->birthdayLabel()->text(), QString("27 novembre"));
        QVERIFY(!ui.button("SpeedButtonWeb")->isEnabled());
        QVERIFY(ui.button("SpeedButtonTele")->isEnabled());
        QVERIFY(!ui.button("SpeedButtonMailContact")->isEnabled());
        QVERIFY(ui.button("SpeedButtonGoMap")->isEnabled());
        QVERIFY(ui.button("SpeedButton_ApriAllegato")->isEnabled());
        // The menu is popped up so the visibility of each entry is worked out; the empty first
        // attachment stays hidden.
        ui.tab->attachmentMenu()->popup(QPoint());
        // The entries keep their captions; the attachment is the tip.
        QCOMPARE(ui.tab->attachmentMenu()->findChild<QAction *>("Allegato2")->text(), QString("Allegato 2"));
        QVERIFY(ui.tab->attachmentMenu()->findChild<QAction *>("Allegato2")->toolTip().endsWith("lettera.odt"));
        QVERIFY(!ui.tab->attachmentMenu()->findChild<QAction *>("Allegato1")->isVisible());
        ui.tab->attachmentMenu()->hide();

        ui.tab->selectRow(1);
        ui.tab->drawCard();
        QCOMPARE(card->title()->text(), QString("Verdi   "));
        // A photo found nowhere hides the picture without any message.
        QVERIFY(!card->photo()->isVisibleTo(card)); // missing everywhere: no picture, no error
        QVERIFY(!card->birthdayBox()->isVisibleTo(card));
        QVERIFY(ui.button("SpeedButtonWeb")->isEnabled());
        QVERIFY(!ui.button("SpeedButtonTele")->isEnabled());
        QVERIFY(!ui.button("SpeedButton_ApriAllegato")->isEnabled());

        ui.tab->selectRow(2);
        ui.tab->drawCard();
        // A file that cannot be read as an image shows a placeholder pixmap instead.
        QVERIFY(card->photo()->isVisibleTo(card)); // not a picture: the placeholder
        QVERIFY(!card->photo()->pixmap().isNull());
        QCOMPARE(ui.messages.count(), 0);

        // Text that matches nothing empties the list, the card title and the counter ("0 / 3").
        ui.search()->setText("nessuno così");
        ui.tab->drawCard();
        QCOMPARE(card->title()->text(), QString());
        QCOMPARE(ui.find<QLabel>("Panel_Conteggio_Contatti")->text(), QString("0 / 3   "));
        for (const char *b : {"SpeedButtonDelContact", "SpeedButtonModContact", "SpeedButtonDupliContact",
                              "SpeedButtonCSV", "SpeedButtonOrderContact", "SpeedButtonMailContact", "SpeedButtonTele",
                              "SpeedButtonWeb", "SpeedButtonGoMap", "SpeedButton_ApriAllegato"})
            QVERIFY2(!ui.button(b)->isEnabled(), b);
        QVERIFY(!card->spyButton()->isEnabled());
    }

    // Selecting a link in the card's note arms the rocket; with the
    // automatic button down it opens at once.
    void linksInTheNote()
    {
        ContactsUi ui;
        OpenedAddresses opened;
        ui.add({{"ragsoc", "Rossi"}, {"note", "sito www.esempio.it oppure a@b scrivi a@b.it"}});
        ui.tab->reload();
        ui.tab->drawCard();
        ContactCard *card = ui.tab->card();
        // Selects word in the note, then sends a mouse release over the note.
        auto select = [&](const QString &word) {
            QTextCursor c = card->note()->textCursor();
            const int at = card->note()->toPlainText().indexOf(word);
            c.setPosition(at);
            c.setPosition(at + int(word.size()), QTextCursor::KeepAnchor);
            card->note()->setTextCursor(c);
            QTest::mouseRelease(card->note()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        };
        select("www.esempio.it");
        QVERIFY(card->rocketButton()->isEnabled());
        QCOMPARE(card->rocketButton()->toolTip(), QString("www.esempio.it"));
        card->rocketButton()->click();
        QCOMPARE(opened.seen, QStringList({"http://www.esempio.it"}));
        // This selection, with its trailing space, leaves the rocket disabled.
        select("a@b ");
        QVERIFY(!card->rocketButton()->isEnabled());
        // With automatic opening on, a link selection opens at once, mapped here to mailto.
        card->autoOpenButton()->click();
        select("a@b.it");
        QCOMPARE(opened.seen.last(), QString("mailto:a@b.it"));
    }

    // The dial dialog: entries, the switchboard option stored and kept for
    // the next opening, "Componi" to the platform's telephony, Skype menu.
    void dialDialog()
    {
        ContactsUi ui;
        OpenedAddresses opened;
        QStringList dialled;
        // The dialer records number and app name and reports success.
        telephony::setDialer([&](const telephony::CallRequest &c) {
            dialled << c.number + "|" + c.appName;
            return true;
        });
        ui.add({{"ragsoc", "Rossi"}, {"tel", "06 1234567"}, {"mobile", "+39 333 1, 06-12"}, {"skype", "mario.rossi"}});
        ui.tab->reload();
        // Retried until the card is drawn, which is what enables the button.
        QTRY_VERIFY(ui.button("SpeedButtonTele")->isEnabled()); // once the card is drawn
        ContactDialogDriver driver(ui.shell, [&](QDialog *d) {
            auto *number = child<QComboBox>(d, "ComboBox_telefoni");
            QStringList items;
            for (int i = 0; i < number->count(); ++i)
                items << number->itemText(i);
            // The mobile field is split at the comma into two entries, and the Skype name comes
            // last.
            QCOMPARE(items, QStringList({"06 1234567", "+39 333 1", "06-12", "mario.rossi"}));
            number->setCurrentIndex(1);
            emit number->activated(1);
            child<QCheckBox>(d, "CheckBox_centralino")->click();
            // The switchboard option puts "0" in front of the current entry only; the other
            // entries stay as they were.
            QCOMPARE(number->currentText(), QString("0+39 333 1"));
            QCOMPARE(number->itemText(2), QString("06-12"));
            // Skype chat uses the current text, including the prefix, giving "skype:0+39 333
            // 1?chat".
            pick(child<QMenu>(d, "PopupMenu_Skype"), "Chatta1");
            QTest::keyClick(number->lineEdit(), Qt::Key_Return);
        });
        ui.button("SpeedButtonTele")->click();
        telephony::setDialer(nullptr);
        QCOMPARE(dialled, QStringList({"0+39 333 1|Velmora Organizer"}));
        QCOMPARE(opened.seen, QStringList({"skype:0+39 333 1?chat"}));
        // Reading the settings again shows the switchboard choice was saved.
        ui.state.readSettings();
        QVERIFY(ui.state.settings().centralino);
    }

    void mailAndWebMenus()
    {
        ContactsUi ui;
        OpenedAddresses opened;
        ui.add({{"ragsoc", "Uno"}, {"email", "a@b.it"}, {"site", "www.uno.it"}});
        ui.add({{"ragsoc", "Due"}, {"email", "c@d.it, e&f@g.it"}, {"indirizzo", "Via Roma 1\r\nRoma"}});
        ui.tab->reload();
        ui.tab->selectRow(1); // "Uno": one address opens at once
        ui.tab->drawCard();
        ui.button("SpeedButtonMailContact")->click();
        ui.button("SpeedButtonWeb")->click();
        QCOMPARE(opened.seen, QStringList({"mailto:a@b.it", "http://www.uno.it"}));
        ui.tab->selectRow(0);
        ui.tab->drawCard();
        ui.button("SpeedButtonMailContact")->click();
        const QList<QAction *> items = ui.tab->mailMenu()->actions();
        QCOMPARE(items.size(), 2);
        QCOMPARE(items.at(1)->text(), QString("e&&f@g.it")); // shown literally, no access key
        items.at(0)->trigger();
        ui.tab->mailMenu()->hide();
        QCOMPARE(opened.seen.last(), QString("mailto:c@d.it"));
        ui.button("SpeedButtonGoMap")->click();
        // Line breaks in the address become "+" and a "+" is appended: "Via Roma 1\r\nRoma" gives
        // "q=Via+Roma+1+Roma+".
        QCOMPARE(opened.seen.last(), QString("https://maps.google.com/maps?q=Via+Roma+1+Roma+"));
    }

    // With no program for a link the buttons say so instead of doing nothing.
    void linksWithoutProgram()
    {
        ContactsUi ui;
        // Collects the messages of this test; its asked list holds the three texts compared below.
        MessageRecorder messages;
        QStringList tried;
        // Returning false makes every attempted opening fail.
        desktop::setOpener([&](const QUrl &u) {
            tried << u.scheme();
            return false;
        });
        ui.add({{"ragsoc", "Uno"}, {"email", "a@b.it"}, {"site", "www.uno.it"}, {"indirizzo", "Via Roma 1"}});
        ui.tab->reload();
        ui.tab->selectRow(0);
        ui.tab->drawCard();
        ui.button("SpeedButtonMailContact")->click();
        ui.button("SpeedButtonWeb")->click();
        ui.button("SpeedButtonGoMap")->click();
        desktop::setOpener(nullptr);
        // The map tries https and the web button http.
        QCOMPARE(tried, QStringList({"mailto", "http", "https"}));
        QStringList said;
        for (const Messages::Request &r : messages.asked)
            said << r.text;
        QCOMPARE(said, QStringList({"Nessun programma di posta elettronica installato: impossibile scrivere "
                                    "all'indirizzo.",
                                    "Nessun browser installato: impossibile aprire il sito web.",
                                    "Nessun browser installato: impossibile aprire la mappa."}));
    }

    // A contact link of an appointment or a to-do: one contact opens its
    // modify dialog; a group name filters by group; several show the tab.
    void followContactLinks()
    {
        ContactsUi ui;
        fillSome(ui);
        ui.tab->reload();
        // The active slot is set to Agenda so the test can see whether a request switches tabs.
        ui.shell.active = int(ColourSlot::Agenda);
        ContactDialogDriver driver(ui.shell, [](QDialog *d) { d->reject(); });
        QVERIFY(ui.shell.request(ContactSearch{"bianchi"}));
        QCOMPARE(driver.opened, QStringList({"TModConForm"}));
        // A single match opens its modify dialog without switching tabs.
        QCOMPARE(ui.shell.active, int(ColourSlot::Agenda));

        QVERIFY(ui.shell.request(ContactSearch{"Lavoro"}));
        QCOMPARE(ui.search()->text(), QString());
        QCOMPARE(ui.tab->groupField()->text(), QString("Lavoro"));
        // The group name clears the search and fills the group filter, and its only contact's
        // dialog opens.
        QCOMPARE(driver.opened.size(), 2); // one contact in that group: its dialog
        ui.shell.active = int(ColourSlot::Agenda);
        // "r" matches several contacts: the contacts tab becomes active and no dialog opens.
        QVERIFY(ui.shell.request(ContactSearch{"r"}));
        QCOMPARE(ui.listed().size(), 3);
        QCOMPARE(ui.shell.active, int(ColourSlot::Contacts));
        QCOMPARE(driver.opened.size(), 2);
    }

    // The "Lista" tab's contact link, followed from its attachment menu,
    // opens the one contact it names; once that contact is deleted through
    // the contacts tab, the same link opens no dialog (no stale contact),
    // shows the tab with nothing listed and the text in the group filter.
    void todoLinkAfterTheContactIsDeleted()
    {
        ContactsUi ui;
        fillSome(ui);
        ui.tab->reload();
        test::addTodoRow(ui.db(), {{"id", "Chiamare Mario"}, {"priority", 5.0}, {"ricerca", "Rossi Mario"}});
        TodoSection todo(ui.shell);
        todo.reload();
        ui.shell.active = int(ColourSlot::ToDo);
        QStringList names;
        ContactDialogDriver driver(ui.shell, [&](QDialog *d) {
            names << static_cast<ContactDialog *>(d)->edit("Edit_ragsoc")->text();
            d->reject();
        });
        auto follow = [&] {
            // aboutToShow is emitted by hand so the menu builds its actions before one is
            // triggered by name.
            emit todo.attachmentMenu()->aboutToShow();
            child<QAction>(todo.attachmentMenu(), "ricercaToDo")->trigger();
        };
        follow();
        QCOMPARE(driver.opened, QStringList({"TModConForm"}));
        QCOMPARE(names, QStringList({"Rossi Mario"}));

        ui.shell.active = int(ColourSlot::Contacts);
        QCOMPARE(ui.listed(), QStringList({"Rossi Mario"}));
        ui.tab->selectRow(0);
        ui.messages.answers = {true};
        // Clicked with the mouse rather than click(), to go through the button's mouse handling.
        QTest::mouseClick(ui.button("SpeedButtonDelContact"), Qt::LeftButton);
        QCOMPARE(ui.count("SELECT COUNT(*) FROM VLcon63 WHERE ragsoc = 'Rossi Mario'"), 0);
        const int asked = ui.messages.count();

        ui.shell.active = int(ColourSlot::ToDo);
        follow();
        QCOMPARE(driver.opened.size(), 1);
        // After the delete, following the link asks nothing and opens no dialog.
        QCOMPARE(ui.messages.count(), asked);
        QCOMPARE(ui.shell.active, int(ColourSlot::Contacts));
        QCOMPARE(ui.listed(), QStringList());
        QCOMPARE(ui.search()->text(), QString());
        QCOMPARE(ui.tab->groupField()->text(), QString("Rossi Mario"));
        QVERIFY(!ui.button("SpeedButtonDelContact")->isEnabled());
        // The item and its link stay as they were.
        QCOMPARE(test::listedIds(ui.db(), TodoFilter()), QStringList({"Chiamare Mario"}));
    }

    // ContactTabActive: an appointment started from the contacts tab
    // carries the selected contact's name and link.
    void appointmentWithTheContact()
    {
        ContactsUi ui;
        fillSome(ui);
        ui.tab->reload();
        ui.tab->selectRow(1);
        ui.shell.active = int(ColourSlot::Contacts);
        QString description, link;
        AppointmentDialogDriver driver(ui.shell, [&](AppointmentDialog *d) {
            description = d->fields()->description()->text();
            link = d->fields()->search()->text();
        });
        ui.tab->card()->appointmentButton()->click();
        // Row 1 in alphabetical order is the contact whose name the appointment dialog is expected
        // to carry.
        pick(ui.tab->appointmentMenu(), "Giornaliero1");
        ui.tab->appointmentMenu()->hide();
        QCOMPARE(description, QString("Rossi Mario"));
        QCOMPARE(link, QString("Rossi Mario"));
        ui.shell.active = int(ColourSlot::Agenda);
        // Opened from another tab, the dialog gets no contact; the driver overwrites description
        // with empty text.
        ui.oneShot->openAdd();
        QCOMPARE(description, QString());
    }

    // Grid mode is saved; the list is narrow beside the card and wide
    // without it; the column layout is saved and restored.
    void gridModeAndColumnLayouts()
    {
        ContactsUi ui;
        fillSome(ui);
        // The BuildSchema step runs before the show and the reload.
        ui.tab->startupStep(StartupStep::BuildSchema);
        ui.tab->show();
        ui.tab->reload();
        // Beside the card the list is narrow and its header hidden.
        QVERIFY(ui.tab->narrowList());
        QVERIFY(ui.tab->grid()->horizontalHeader()->isHidden());
        // Closing the card switches to grid mode, which is saved in the settings.
        ui.tab->card()->closeButton()->click();
        QVERIFY(ui.tab->gridMode());
        QVERIFY(!ui.tab->narrowList());
        QVERIFY(ui.button("SpeedButton_Scheda")->isVisible());
        QVERIFY(ui.find<QPlainTextEdit>("DBMemo_Contact_bottom")->isVisible());
        ui.state.readSettings();
        QVERIFY(ui.state.settings().gridmode);

        QHeaderView *header = ui.tab->grid()->horizontalHeader();
        // Moves logical column 2 to the first visual position and sets its width to 77.
        header->moveSection(header->visualIndex(2), 0); // "Telefono" first
        header->resizeSection(2, 77);
        pick(ui.tab->columnsMenu(), "Salva1");
        // The saved file lists the first visual column first.
        const auto saved = contactcolumns::read(contactcolumns::userFile(ui.state.workFolder));
        QVERIFY(saved);
        QCOMPARE(saved->at(0).field, QString("tel"));
        QCOMPARE(saved->at(0).width, 77);
        // The layout survives a reload of the list.
        ui.tab->reload(); // the layout survives a new read of the list
        QCOMPARE(header->logicalIndex(0), 2);
        QCOMPARE(header->sectionSize(2), 77);
        // Restoring the defaults puts the columns back in order and deletes the user file.
        pick(ui.tab->columnsMenu(), "Ripristinavaloripredefiniti1");
        QCOMPARE(header->logicalIndex(0), 0);
        QVERIFY(!QFile::exists(contactcolumns::userFile(ui.state.workFolder)));

        ui.button("SpeedButton_Scheda")->click();
        QVERIFY(!ui.tab->gridMode());
        QVERIFY(ui.tab->narrowList());
    }

    void readOnlyHidesEditing()
    {
        ContactsUi ui;
        fillSome(ui);
        ui.tab->show();
        // Read-only mode hides the editing controls, and opening the add and modify dialogs does
        // nothing.
        ui.shell.setReadOnly(true);
        QVERIFY(!ui.find<QWidget>("Panel_toolbar_contatti")->isVisible());
        QVERIFY(!ui.button("SpeedButton_AddGroup")->isVisible());
        QVERIFY(!ui.tab->card()->appointmentButton()->isVisible());
        ContactDialogDriver driver(ui.shell, [](QDialog *d) { d->reject(); });
        ui.tab->openAdd();
        ui.tab->openModify();
        QVERIFY(driver.opened.isEmpty());
    }

    // The three buttons hand the opener only the schemes of their field:
    // http and https from "Web", mailto from the e-mail, the map search the
    // program builds from the address; anything else is refused with a
    // message naming the scheme.
    void linkSchemesByButton_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        // An empty "opened" means the value must be refused.
        QTest::addColumn<QString>("opened");  // empty: refused
        QTest::addColumn<QString>("refused"); // the scheme the message names
        const QString web = "SpeedButtonWeb", mail = "SpeedButtonMailContact", map = "SpeedButtonGoMap";
        QTest::newRow("web, bare site") << web << "site" << "www.uno.it" << "http://www.uno.it" << "";
        QTest::newRow("web, https") << web << "site" << "https://uno.it/a?b=1" << "https://uno.it/a?b=1" << "";
        QTest::newRow("web, port without scheme") << web << "site" << "uno.it:8080/x" << "http://uno.it:8080/x" << "";
        QTest::newRow("web, smb") << web << "site" << "smb://server/share" << "" << "smb";
        QTest::newRow("web, javascript") << web << "site" << "javascript:alert(1)" << "" << "javascript";
        QTest::newRow("web, file url") << web << "site" << "file:///etc/passwd" << "" << "file";
        // A bare path is refused under the "file" scheme.
        QTest::newRow("web, path") << web << "site" << "/etc/passwd" << "" << "file";
        QTest::newRow("web, made up") << web << "site" << "x-velmora+test:qualcosa" << "" << "x-velmora+test";
        QTest::newRow("web, mailto") << web << "site" << "mailto:a@b.it" << "" << "mailto";
        QTest::newRow("mail, address") << mail << "email" << "a@b.it" << "mailto:a@b.it" << "";
        QTest::newRow("mail, mailto") << mail << "email" << "MAILTO:a@b.it" << "mailto:a@b.it" << "";
        QTest::newRow("mail, http") << mail << "email" << "http://uno.it" << "" << "http";
        QTest::newRow("mail, javascript") << mail << "email" << "javascript:alert(1)" << "" << "javascript";
        QTest::newRow("map, address") << map << "indirizzo" << "Via Roma 1" << "https://maps.google.com/maps?q=Via+Roma+1+" << "";
        // The map treats a scheme inside the address as plain text and percent-encodes it.
        QTest::newRow("map, a scheme as address") << map << "indirizzo" << "smb://x"
                                                  << "https://maps.google.com/maps?q=smb%3A%2F%2Fx+" << "";
    }
    void linkSchemesByButton()
    {
        QFETCH(QString, button);
        QFETCH(QString, column);
        QFETCH(QString, value);
        QFETCH(QString, opened);
        QFETCH(QString, refused);
        ContactsUi ui;
        OpenedAddresses seen;
        ui.add({{"ragsoc", "Uno"}, {column, value}});
        ui.tab->reload();
        ui.tab->selectRow(0);
        ui.tab->drawCard();
        ui.button(button)->click();
        // When a value is refused, nothing is opened and exactly one message names the scheme.
        if (opened.isEmpty()) {
            QCOMPARE(seen.seen, QStringList());
            QCOMPARE(ui.messages.count(), 1);
            QVERIFY2(ui.messages.lastText().contains("\"" + refused + "\" non è ammesso"), qPrintable(ui.messages.lastText()));
        } else {
            QCOMPARE(seen.seen, QStringList({opened}));
            QCOMPARE(ui.messages.count(), 0);
        }
    }

    // A card's picture named by an address (file: or a path) is kept as
    // text and never opened: not by the import, the card, the modify
    // dialog or the export. inotify tells whether anything opened the file.
    void namedPicturesAreNeverOpened()
    {
        ContactsUi ui;
        QTemporaryDir own;
        const QString secret = own.filePath("segreto.png");
        {
            QImage img(4, 4, QImage::Format_RGB32);
            img.fill(Qt::red);
            QVERIFY(img.save(secret, "PNG"));
        }
        // Non-blocking, so reading with no pending events returns -1 instead of waiting.
        const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        QVERIFY(watch >= 0);
        QVERIFY(inotify_add_watch(watch, QFile::encodeName(secret).constData(), IN_OPEN | IN_ACCESS) >= 0);
        const QString url = QUrl::fromLocalFile(secret).toString();
        // Two cards: one names the picture by a file URI, the other by a plain path.
        const QString cards = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Indirizzo Foto\r\nPHOTO;VALUE=uri:" + url
            + "\r\nEND:VCARD\r\nBEGIN:VCARD\r\nVERSION:2.1\r\nFN:Percorso Foto\r\nPHOTO:" + secret + "\r\nEND:VCARD\r\n";
        contactimport::ImportOptions options;
        options.mode = contactcsv::Mode::CreateNew;
        options.picsFolder = contactlinks::picsFolder(ui.pd.path());
        QCOMPARE(contactimport::run(ui.db(), vcard::read(cards), options).inserted, 2);
        ui.tab->reload();
        QCOMPARE(ui.listed(), QStringList({"Indirizzo Foto", "Percorso Foto"}));
        for (int row : {0, 1}) {
            // Both rows store the file address text, including the card that gave a plain path.
            QCOMPARE(ui.stored(ui.tab->model()->list().key(row)).foto, url); // kept as the address text
            ui.tab->selectRow(row);
            ui.tab->drawCard();
            // The card never shows the named picture.
            QVERIFY(!ui.tab->findChild<ContactCard *>()->photo()->isVisible());
            ContactDialogDriver driver(ui.shell, [](QDialog *d) { d->reject(); });
            ui.tab->openModify();
            QCOMPARE(driver.opened.size(), 1);
        }
        // The vCard export leaves out the named file.
        const QString exported = vcard::write(contactcsv::listed(ui.db(), ContactFilter()), {});
        QVERIFY(!exported.contains("segreto"));
        char events[4096];
        const ssize_t got = read(watch, events, sizeof events);
        close(watch);
        // -1 from the non-blocking read means no open or access event was queued.
        QCOMPARE(got, ssize_t(-1)); // nothing opened or read it
        // Nothing was written into "pics".
        QVERIFY(QFileInfo(options.picsFolder).exists() == false || QDir(options.picsFolder).isEmpty());
    }

    // An inline picture is written into "pics" as a new file: a link
    // planted there under the name it would take (dangling, or pointing at
    // a file of the test) is neither followed nor replaced.
    void plantedLinksInPicsAreNotFollowed()
    {
        ContactsUi ui;
        QTemporaryDir own;
        const QString pics = contactlinks::picsFolder(ui.pd.path());
        QVERIFY(QDir().mkpath(pics));
        const QString nowhere = own.filePath("creato-dal-link.png");
        const QString mine = own.filePath("mio.png");
        QFile m(mine);
        QVERIFY(m.open(QIODevice::WriteOnly) && m.write("mio") == 3);
        m.close();
        // The first name in "pics" is a dangling link; the "-2" name links to a file of the test.
        QVERIFY(QFile::link(nowhere, pics + "/Mario_Rossi.png"));
        QVERIFY(QFile::link(mine, pics + "/Mario_Rossi-2.png"));
        QByteArray png;
        {
            QImage img(2, 2, QImage::Format_RGB32);
            img.fill(Qt::blue);
            QBuffer b(&png);
            b.open(QIODevice::WriteOnly);
            img.save(&b, "PNG");
        }
        const QString card = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Mario Rossi\r\nPHOTO;ENCODING=b;TYPE=PNG:"
            + QString::fromLatin1(png.toBase64()) + "\r\nEND:VCARD\r\n";
        contactimport::ImportOptions options;
        options.picsFolder = pics;
        QCOMPARE(contactimport::run(ui.db(), vcard::read(card), options).inserted, 1);
        // The dangling link's target was not created, and the link still points where it did.
        QVERIFY(!QFileInfo::exists(nowhere));
        QCOMPARE(QFileInfo(pics + "/Mario_Rossi.png").symLinkTarget(), nowhere);
        QFile again(mine);
        QVERIFY(again.open(QIODevice::ReadOnly));
        // The linked file keeps its content.
        QCOMPARE(again.readAll(), QByteArray("mio"));
        ui.tab->reload();
        const QString foto = ui.stored(ui.tab->model()->list().key(0)).foto;
        // The picture takes the next free name, "-3", as a regular file holding the decoded bytes.
        QCOMPARE(foto, pics + "/Mario_Rossi-3.png");
        QVERIFY(!QFileInfo(foto).isSymLink());
        QFile written(foto);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), png);
    }
};

QTEST_MAIN(TestContactSection)
#include "tst_contactsection.moc"
