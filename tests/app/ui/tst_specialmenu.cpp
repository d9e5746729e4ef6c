/*
 * Checks the options page's special menu: switching between it and the options panel, the
 * elapsed-time calculator it opens, and layout at the narrowest window width. Widgets are found by
 * object name through test::child. The layout checks walk up to the enclosing QScrollArea and test
 * every visible group box, or single widgets, against the viewport or the window rectangle. Each
 * check builds its own window in a fresh test::ProgramDir with a test::MessageRecorder.
 */
#include "MainWindowDriver.h"
#include "MessageRecorder.h"
#include "TestSupport.h"
#include "Widgets.h"

#include "app/ui/MainWindow.h"
#include "platform/ui/TrayIcon.h"
#include "shell/ui/Section.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace vk;

namespace {
using vk::test::child;

QToolButton *button(QWidget &w, const char *name) { return child<QToolButton>(w, name); }

// The scroll area that shows widget (the options page or the special menu).
QScrollArea *scrollerOf(QWidget *widget)
{
    // Walks the parent chain from the widget itself and returns the first scroll area, or nullptr
    // if none encloses it.
    for (QWidget *p = widget; p; p = p->parentWidget())
        if (auto *s = qobject_cast<QScrollArea *>(p))
            return s;
    return nullptr;
}

// Every shown box of the page lies whole inside the scroll area's width.
void fitsTheWidth(QWidget *page)
{
    QScrollArea *scroll = scrollerOf(page);
    QVERIFY(scroll);
    // A visible horizontal bar would already mean the page is wider than the viewport.
    QVERIFY2(!scroll->horizontalScrollBar()->isVisible(), qPrintable(page->objectName()));
    for (QGroupBox *box : page->findChildren<QGroupBox *>()) {
        // Boxes hidden within the page take no room, so they are skipped.
        if (!box->isVisibleTo(page))
            continue;
        // Box corners are mapped into viewport coordinates, so the box must start at 0 or more and
        // end before the viewport's width.
        const QRect r(box->mapTo(scroll->viewport(), QPoint(0, 0)), box->size());
        QVERIFY2(r.left() >= 0 && r.right() < scroll->viewport()->width(), qPrintable(box->objectName()));
        // Squeezing a box below its minimum size hint would clip its contents even without a
        // scroll bar.
        QVERIFY2(box->width() >= box->minimumSizeHint().width(), qPrintable(box->objectName()));
    }
}

// A widget is shown whole inside the window, at least as wide as it asks.
void shownWhole(MainWindow &w, QWidget *widget)
{
    QVERIFY(widget);
    QVERIFY2(widget->isVisible(), qPrintable(widget->objectName()));
    // Mapped into window coordinates, the widget's rectangle must lie wholly inside the window's
    // rectangle.
    const QRect r(widget->mapTo(&w, QPoint(0, 0)), widget->size());
    QVERIFY2(w.rect().contains(r), qPrintable(widget->objectName()));
    QVERIFY2(widget->width() >= widget->minimumSizeHint().width(), qPrintable(widget->objectName()));
}
} // namespace

class TestSpecialMenu : public QObject {
    Q_OBJECT
private slots:

    // "Apri menu speciale" shows the groups in place of the options;
    // "Chiudi menu speciale" brings the options back.
    void opensAndCloses()
    {
        test::ProgramDir dir;
        test::MessageRecorder rec;
        MainWindow w;
        test::comeForward(w);
        w.setActiveSection(SecSetup);
        QWidget *menu = child(w, "Panel_special");
        QVERIFY(!menu->isVisible());
        // Opening the menu hides both the open button and the options panel, and the four groups
        // named below become visible.
        button(w, "SpeedButton_VaiSpeciale")->click();
        QVERIFY(menu->isVisible());
        QVERIFY(!button(w, "SpeedButton_VaiSpeciale")->isVisible());
        QVERIFY(!child(w, "Panel_Opzioni")->isVisible());
        for (const char *group : {"GroupBox_Password", "GroupBox_Personalizzazioni", "GroupBox_Anticipazioni", "GroupBox_Varie"})
            QVERIFY2(child(w, group)->isVisible(), group);
        QCOMPARE(button(w, "SpeedButtonCloseSpecial")->text(), QString("Chiudi menu speciale"));
        button(w, "SpeedButtonCloseSpecial")->click();
        QVERIFY(!menu->isVisible());
        QVERIFY(child(w, "Panel_Opzioni")->isVisible());
        QVERIFY(button(w, "SpeedButton_VaiSpeciale")->isVisible());
    }

    // "Calcola tempo trascorso" opens the calculator; both "Calcola!" give
    // the spans of their pickers.
    void calculatorFromTheMenu()
    {
        test::ProgramDir dir;
        test::MessageRecorder rec;
        MainWindow w;
        test::comeForward(w);
        w.setActiveSection(SecSetup);
        button(w, "SpeedButton_VaiSpeciale")->click();
        QStringList seen;
        bool closed = false;
        // The calculator runs modally, so this zero-delay timer fires inside the dialog's event
        // loop. The click that opens the dialog does not return until Escape closes it.
        QTimer::singleShot(0, &w, [&] {
            QWidget *d = QApplication::activeModalWidget();
            // Returns without recording anything if the modal widget is not the calculator; the
            // checks below then fail.
            if (!d || d->objectName() != "TTempoForm")
                return;
            auto text = [&](const char *name) { return child<QLabel>(*d, name)->text(); };
            button(*d, "SpeedButton1")->click(); // today and today
            seen << text("lblDays") + "/" + text("Label_AnniTrascorsi");
            child<QDateEdit>(*d, "DateTimePicker1")->setDate(QDate(2024, 3, 1));
            // From 2024-03-01 back to 2023-03-01 is 366 days, since it spans 29 February 2024. The
            // count is negative and the years shown are 1.
            child<QDateEdit>(*d, "DateTimePicker2")->setDate(QDate(2023, 3, 1));
            button(*d, "SpeedButton1")->click();
            seen << text("lblDays") + "/" + text("Label_AnniTrascorsi");
            child<QTimeEdit>(*d, "DateTimePicker3")->setTime(QTime(23, 0));
            // 23:00 to 01:00 gives 22 hours, not -22. That is 1320 minutes, 79200 seconds and
            // 79200000 milliseconds.
            child<QTimeEdit>(*d, "DateTimePicker4")->setTime(QTime(1, 0));
            button(*d, "SpeedButton3")->click();
            seen << text("lblHours") + "/" + text("lblMinutes") + "/" + text("lblSeconds") + "/" + text("lblMilliseconds");
            QTest::keyClick(d, Qt::Key_Escape);
            closed = !d->isVisible();
        });
        button(w, "SpeedButton_CalcTempo")->click();
        QVERIFY(closed);
        QCOMPARE(seen, (QStringList{"0/0", "-366/1", "22/1320/79200/79200000"}));
    }

    // At the default window size (the narrowest) the options and the special
    // menu scroll down, never sideways, and the notes tab keeps its counter
    // and its search bar whole.
    void narrowestWindow()
    {
        test::ProgramDir dir;
        test::MessageRecorder rec;
        MainWindow w;
        test::comeForward(w);
        // MinWidth is the narrowest the window allows, and the compare below confirms the resize
        // was not widened.
        w.resize(MainWindow::MinWidth, w.height());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.width(), MainWindow::MinWidth);

        w.setActiveSection(SecSetup);
        // Runs pending layout work, so the geometry is measured after the page has been laid out.
        QApplication::processEvents();
        fitsTheWidth(child(w, "Panel_Opzioni"));
        button(w, "SpeedButton_VaiSpeciale")->click();
        QApplication::processEvents();
        fitsTheWidth(child(w, "Panel_special"));
        button(w, "SpeedButtonCloseSpecial")->click();

        w.setActiveSection(SecNotes);
        QApplication::processEvents();
        // The notes counter, filter field, search-kind combo and clear button must all be visible,
        // unclipped and no narrower than they ask.
        shownWhole(w, child(w, "Label_totnote"));
        shownWhole(w, child(w, "Edit_Filtrafile"));
        shownWhole(w, child(w, "ComboBox_KindFindNote"));
        shownWhole(w, child(w, "SpeedButtonClearRicercaNote"));
        // The filter field is also held to 60 pixels so that it stays usable, not just present.
        QVERIFY(child(w, "Edit_Filtrafile")->width() >= 60);
    }
};

QTEST_MAIN(TestSpecialMenu)
#include "tst_specialmenu.moc"
