#pragma once

// Drives the "Sincronizzazione" box of the options tab as a user does: by
// the widgets' names, with mouse clicks.

#include "app/ui/MainWindow.h"

#include <QComboBox>
#include <QPushButton>
#include <QtTest>

namespace vk::test {

template <typename T>
T *child(MainWindow &w, const char *name)
{
    T *c = w.findChild<T *>(QLatin1String(name));
    if (!c)
        qWarning("no %s", name);
    return c;
}

inline void click(QWidget *w)
{
    QVERIFY(w && w->isEnabled());
    QTest::mouseClick(w, Qt::LeftButton);
}

// "Connetti", then the calendar (for appointments and to-dos) and the
// address book chosen by name once the server has listed them, and
// "Salva". The caller checks QTest::currentTestFailed().
inline void connectChooseAndSave(MainWindow &w, const QString &calendarName, const QString &bookName)
{
    click(child<QPushButton>(w, "Button_SyncConnect"));
    auto *calendar = child<QComboBox>(w, "Combo_SyncCalendar");
    QTRY_VERIFY_WITH_TIMEOUT(calendar->findText(calendarName) >= 0, 15000);
    calendar->setCurrentIndex(calendar->findText(calendarName));
    auto *tasks = child<QComboBox>(w, "Combo_SyncTasks");
    tasks->setCurrentIndex(tasks->findText(calendarName));
    auto *book = child<QComboBox>(w, "Combo_SyncBook");
    book->setCurrentIndex(book->findText(bookName));
    click(child<QPushButton>(w, "Button_SyncSave"));
}

} // namespace vk::test
