#include "shell/ui/WindowDrag.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

using namespace vk;

// A frameless window dragged by its panel: presses on the panel itself and
// on its plain labels drag it, presses on its controls (even disabled ones,
// whose presses reach the panel) are left alone.
class TestWindowDrag : public QObject {
    Q_OBJECT
private slots:
    void dragsOnlyByThePanelAndItsLabels()
    {
        QWidget window(nullptr, Qt::FramelessWindowHint);
        auto *panel = new QWidget(&window);
        auto *row = new QHBoxLayout(panel);
        auto *label = new QLabel(QStringLiteral("Titolo"), panel);
        auto *selectable = new QLabel(QStringLiteral("testo da copiare"), panel);
        selectable->setTextInteractionFlags(Qt::TextSelectableByMouse);
        auto *button = new QToolButton(panel);
        button->setEnabled(false);
        auto *field = new QLineEdit(panel);
        row->addWidget(label);
        row->addWidget(selectable);
        row->addWidget(button);
        row->addWidget(field);
        row->addStretch(1);
        panel->resize(600, 40);
        window.resize(600, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        WindowDrag drag(&window);
        drag.watch(panel);

        auto centre = [panel](QWidget *w) { return w->geometry().center(); };
        QVERIFY(WindowDrag::landsOnPanel(panel, centre(label)));
        QVERIFY(WindowDrag::landsOnPanel(panel, QPoint(595, 20)));
        QVERIFY(!WindowDrag::landsOnPanel(panel, centre(selectable)));
        QVERIFY(!WindowDrag::landsOnPanel(panel, centre(button)));
        QVERIFY(!WindowDrag::landsOnPanel(panel, centre(field)));

        // A press on the disabled button reaches the panel: no drag starts.
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(2, 2));
        QVERIFY(!drag.dragging());
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(2, 2));
        // A press on the label starts one (by hand where no window manager moves it).
        QTest::mousePress(label, Qt::LeftButton, {}, QPoint(2, 2));
        QVERIFY(drag.dragging());
        QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(2, 2));
        QVERIFY(!drag.dragging());
    }
};

QTEST_MAIN(TestWindowDrag)
#include "tst_windowdrag.moc"
