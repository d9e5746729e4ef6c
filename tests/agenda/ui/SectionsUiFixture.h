#pragma once

// An organizer state with a freshly opened archive, for the tests that drive
// the appointment dialogs and sections as a user would.

#include "../../store/ArchiveTestUi.h"
#include "MessageRecorder.h"
#include "StandaloneShell.h"
#include "app/OrganizerArchive.h"
#include "agenda/ui/DateSelectDialog.h"
#include "shell/AppState.h"
#include "store/Query.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLabel>
#include <QTimer>
#include <QToolButton>
#include <QVariantMap>
#include <QtTest>

namespace vk::test {

struct SectionsUi {
    ProgramDir pd;
    RecordingArchiveUi archiveUi;
    StandaloneShell shell;
    AppState &state = shell.state();
    MessageRecorder messages;

    SectionsUi()
    {
        auto archive = organizer::makeArchive(archiveUi);
        archive->open(pd.path());
        state.setArchive(std::move(archive));
        state.readSettings();
        state.setAgendaDate(QDate(2026, 12, 13));
    }
    Database &db() { return *state.database(); }

    QVariantMap lastRow()
    {
        Query q(db());
        q.setSql(QStringLiteral("SELECT * FROM VLarc66 ORDER BY codimp DESC LIMIT 1"));
        q.open();
        QVariantMap m;
        if (!q.isEmpty())
            for (const QString &f : q.fieldNames())
                m.insert(f, q.value(f));
        return m;
    }
    int rows(const QString &where = QStringLiteral("1 = 1"))
    {
        Query q(db());
        q.setSql(QStringLiteral("SELECT COUNT(*) FROM VLarc66 WHERE ") + where);
        q.open();
        return q.valueAt(0, 0).toInt();
    }
};

// The next time the date selection form opens, the user picks date with
// the calendar and presses "Usa" (or closes it when date is invalid).
inline void pickInCalendar(const QDate &date, QString *title = nullptr, QString *caption = nullptr)
{
    QTimer::singleShot(0, [=] {
        auto *form = qobject_cast<DateSelectDialog *>(QApplication::activeModalWidget());
        if (!form || !form->isVisible()) {
            pickInCalendar(date, title, caption); // not up yet: try again
            return;
        }
        if (title)
            *title = form->findChild<QLabel *>(QStringLiteral("Label_Titolo_Calendario"))->text();
        if (!date.isValid()) {
            QTest::keyClick(form, Qt::Key_Escape);
            return;
        }
        form->calendar()->setSelectedDate(date);
        if (caption)
            *caption = form->findChild<QToolButton *>(QStringLiteral("SpeedButtonUsa"))->text();
        form->findChild<QToolButton *>(QStringLiteral("SpeedButtonUsa"))->click();
    });
}

} // namespace vk::test
