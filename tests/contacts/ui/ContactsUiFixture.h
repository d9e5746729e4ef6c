/*
 * Builds the contacts tab for UI tests on the fixture's archive, next to a yearly and a one-shot
 * appointment section that share the same shell. Rows are seeded straight into the database
 * through add and yearlyRow, and the tab only sees them after a reload. The driver structs and
 * OpenedAddresses each install a hook on the shell or the desktop opener in their constructor and
 * clear it in their destructor, so each one is scoped inside a single test.
 */
#pragma once

// The contacts tab on a freshly opened archive, with the yearly and one-shot
// sections beside it (they serve the birthday and appointment requests), for
// the tests that drive the address book as a user would.

#include "../../agenda/ui/SectionsUiFixture.h"
#include "agenda/ui/AppointmentDialog.h"
#include "agenda/ui/AppointmentSection.h"
#include "contacts/Contact.h"
#include "contacts/ui/ContactModel.h"
#include "contacts/ui/ContactSection.h"
#include "platform/gui/Desktop.h"
#include "Widgets.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QToolButton>
#include <functional>
#include <memory>

namespace vk::test {

using vk::test::child;

// Runs the dialogs a section opens through fn instead of a modal loop.
struct ContactDialogDriver {
    Shell &shell;
    // Object name of every dialog the hook received, in order; tests compare it with the form
    // names they expect.
    QStringList opened;
    ContactDialogDriver(Shell &s, std::function<void(QDialog *)> fn) : shell(s)
    {
        // The lambda captures this, so the driver must stay where it was built for as long as the
        // hook is set.
        shell.setDialogHook<QDialog>([this, fn](QDialog *d) {
            opened << d->objectName();
            // The dialog is shown before fn runs, so fn can check focus and visibility and must
            // close the dialog itself.
            d->show();
            fn(d);
        });
    }
    // Clearing the hook makes later dialogs open the normal way once the driver goes out of scope.
    ~ContactDialogDriver() { shell.setDialogHook<QDialog>(nullptr); }
};
struct AppointmentDialogDriver {
    Shell &shell;
    QStringList opened;
    AppointmentDialogDriver(Shell &s, std::function<void(AppointmentDialog *)> fn) : shell(s)
    {
        // Unlike the QDialog driver, this one does not show the dialog before handing it to fn.
        shell.setDialogHook<AppointmentDialog>([this, fn](AppointmentDialog *d) {
            opened << d->objectName();
            fn(d);
        });
    }
    ~AppointmentDialogDriver() { shell.setDialogHook<AppointmentDialog>(nullptr); }
};

// Every address handed to the desktop, instead of opening it.
struct OpenedAddresses {
    QStringList seen;
    OpenedAddresses()
    {
        // Returning true makes the code under test take its success path; the full address is
        // recorded.
        desktop::setOpener([this](const QUrl &u) {
            seen << u.toString();
            return true;
        });
    }
    ~OpenedAddresses() { desktop::setOpener(nullptr); }
};

// The unique_ptrs are destroyed in reverse order (tab, then oneShot, then yearly) and all of them
// before the SectionsUi base.
struct ContactsUi : SectionsUi {
    std::unique_ptr<AppointmentSection> yearly;
    std::unique_ptr<AppointmentSection> oneShot;
    std::unique_ptr<ContactSection> tab;

    ContactsUi()
    {
        // The folders are set before any section is built.
        state.programFolder = pd.path();
        state.workFolder = pd.workFolder();
        yearly = std::make_unique<AppointmentSection>(shell, Kind::Yearly);
        oneShot = std::make_unique<AppointmentSection>(shell, Kind::OneShot);
        tab = std::make_unique<ContactSection>(shell);
        // Only the tab and the yearly section are added to shell.hooked; oneShot is not.
        shell.hooked << tab.get() << yearly.get();
        // The GroupLists step runs before the first show and reload.
        tab->startupStep(StartupStep::GroupLists);
        tab->resize(670, 500);
        tab->show();
        tab->reload();
        yearly->reload();
    }

    // Each map key is used as a column name through Contact::setValue. The store's insert result,
    // the new key, is returned; the tab is not refreshed.
    qint64 add(const QMap<QString, QString> &cols)
    {
        Contact c;
        for (auto it = cols.cbegin(); it != cols.cend(); ++it)
            c.setValue(it.key(), it.value());
        return ContactStore(db()).insert(c);
    }
    // Worked example: date 1970-11-27 stores "11/27" in data. codcon goes into dayindex, and the
    // default 0 links the row to no contact.
    qint64 yearlyRow(const QString &id, const QDate &date, qint64 codcon = 0)
    {
        Query q(db());
        q.setSql(QStringLiteral("INSERT INTO VLarc66 (flag, id, datefull, data, orario, orario2, dayindex, dayofmonth) "
                                "VALUES ('Y', :id, :d, :md, '  :  ', '  :  ', :k, 'NO')"));
        q.setText(QStringLiteral("id"), id);
        q.setDate(QStringLiteral("d"), date);
        q.setText(QStringLiteral("md"), date.toString(QStringLiteral("MM/dd")));
        q.setInt(QStringLiteral("k"), codcon);
        q.exec();
        return q.lastInsertId();
    }
    // Returns cell (0,0) as an int, so it also serves single-value SELECTs that are not counts.
    int count(const QString &sql)
    {
        Query q(db());
        q.setSql(sql);
        q.open();
        return q.valueAt(0, 0).toInt();
    }
    // The load result is dereferenced unchecked, so codcon must exist.
    Contact stored(qint64 codcon) { return *ContactStore(db()).load(codcon); }
    // Reads ragsoc for each model row in the order the view lists them.
    QStringList listed()
    {
        QStringList out;
        for (int r = 0; r < tab->model()->rowCount(); ++r)
            out << tab->model()->list().text(r, QStringLiteral("ragsoc"));
        return out;
    }

    template <typename T> T *find(const QString &name) { return child<T>(tab.get(), name); }
    QToolButton *button(const QString &name) { return find<QToolButton>(name); }
    QLineEdit *search() { return find<QLineEdit>(QStringLiteral("Edit_ragsoc")); }
};

// Picks an action of a menu by its object name, as a click would.
inline void pick(QMenu *menu, const QString &name)
{
    QAction *a = menu->findChild<QAction *>(name);
    // A missing action aborts the run instead of letting the test go on without the click.
    if (!a)
        qFatal("no action %s", qPrintable(name));
    a->trigger();
}

} // namespace vk::test
