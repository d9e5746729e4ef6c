/*
 * Exercises SearchRow through its public accessors. Each test builds a row inside a parent widget
 * on the stack with makeRow, then drives the text field, the kind combo or the clear button by
 * simulated input or by direct calls. QSignalSpy records the signals, and the tests check them
 * together with the clear button's enabled state. Text can reach the row three ways: typing,
 * setText on the field, or setTextQuietly. The tests pin which of typed and edited each way emits.
 * The automatic-search switch is checked against a MessageRecorder, whose count and last text show
 * the messages that were given.
 */
#include "MessageRecorder.h"

#include "shell/ui/SearchRow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

using namespace vk;

namespace {
// The row gets the passed parent, so it goes away with the stack widget each test creates and is
// never deleted by hand.
SearchRow *makeRow(QWidget *parent)
{
    return new SearchRow({QStringLiteral("Edit_Find"), QStringLiteral("ComboBox_Kind"), QStringLiteral("Clear")},
                         {QStringLiteral("Descrizione"), QStringLiteral("Note")}, {}, parent);
}
} // namespace

class TestSearchRow : public QObject {
    Q_OBJECT
private slots:
    // The clear button is enabled while there is text, however the text
    // came; only typing is "typed", and quiet changes say nothing.
    void clearButtonAndSignalsFollowTheText_data()
    {
        // how picks the route the text takes: 0 types it key by key, 1 calls setText on the field,
        // any other value goes through setTextQuietly.
        QTest::addColumn<int>("how");
        QTest::addColumn<bool>("typed");
        QTest::addColumn<bool>("edited");
        QTest::newRow("typed by the user") << 0 << true << true;
        QTest::newRow("set by the program") << 1 << false << true;
        QTest::newRow("set quietly") << 2 << false << false;
    }
    void clearButtonAndSignalsFollowTheText()
    {
        QFETCH(int, how);
        QFETCH(bool, typed);
        QFETCH(bool, edited);
        QWidget w;
        SearchRow *row = makeRow(&w);
        // A fresh row has no text, so the clear button must start disabled.
        QVERIFY(!row->clearButton()->isEnabled());
        // The spies are attached before any text arrives, so they catch whatever the chosen route
        // emits.
        QSignalSpy typedSpy(row, &SearchRow::typed), editedSpy(row, &SearchRow::edited);
        if (how == 0)
            QTest::keyClicks(row->field(), QStringLiteral("casa"));
        else if (how == 1)
            row->field()->setText(QStringLiteral("casa"));
        else
            row->setTextQuietly(QStringLiteral("casa"));
        QCOMPARE(row->text(), QStringLiteral("casa"));
        QVERIFY(row->clearButton()->isEnabled());
        // Only keyboard input must raise typed, while edited comes from both typing and setText
        // but not from setTextQuietly.
        QCOMPARE(!typedSpy.isEmpty(), typed);
        QCOMPARE(!editedSpy.isEmpty(), edited);

        // Emptying the spy first isolates the next claim: clearQuietly empties the text and
        // disables the button without emitting edited.
        editedSpy.clear();
        row->clearQuietly();
        QVERIFY(row->text().isEmpty());
        QVERIFY(!row->clearButton()->isEnabled());
        QVERIFY(editedSpy.isEmpty());
    }

    void clearButtonAndEnterAreReported()
    {
        QWidget w;
        SearchRow *row = makeRow(&w);
        QSignalSpy cleared(row, &SearchRow::clearRequested), entered(row, &SearchRow::entered);
        QTest::keyClicks(row->field(), QStringLiteral("casa"));
        // Return after typing must be reported once through entered.
        QTest::keyClick(row->field(), Qt::Key_Return);
        QCOMPARE(entered.count(), 1);
        // A left click on the clear button is only reported as clearRequested; the test does not
        // check that the text is emptied.
        QTest::mouseClick(row->clearButton(), Qt::LeftButton);
        QCOMPARE(cleared.count(), 1);
    }

    // Turning the automatic search off tells the user that Enter searches;
    // a quiet clear turns it on again.
    void automaticSearchSwitch()
    {
        test::MessageRecorder messages;
        QWidget w;
        SearchRow *row = makeRow(&w);
        QVERIFY(row->searchesAsTyped()); // no switch: always as typed
        // The switch exists only once it is added, and it carries the object name it was given.
        QCheckBox *box = row->addAutoSearch(QStringLiteral("CheckBoxAutoFind"));
        QCOMPARE(box->objectName(), QStringLiteral("CheckBoxAutoFind"));
        w.show();
        // One click on the box turns searching as typed off, and exactly one message follows that
        // mentions the key to press.
        QTest::mouseClick(box, Qt::LeftButton);
        QVERIFY(!row->searchesAsTyped());
        QCOMPARE(messages.count(), 1);
        QVERIFY(messages.lastText().contains(QStringLiteral("INVIO")));
        // The quiet clear brings searching as typed back without a second message, so the count
        // stays at one.
        row->clearQuietly();
        QVERIFY(row->searchesAsTyped());
        QCOMPARE(messages.count(), 1);
    }

    // Picking a field with the keyboard puts the caret back in the text.
    void pickingAFieldReturnsToTheText()
    {
        QWidget w;
        SearchRow *row = makeRow(&w);
        w.show();
        // The focus checks below need an active window, so the test waits for activation before
        // pressing keys.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QSignalSpy chosen(row, &SearchRow::kindChosen), edited(row, &SearchRow::edited);
        row->kind()->setFocus();
        // Down moves the combo from its first entry to index 1, which must emit kindChosen once
        // and edited once.
        QTest::keyClick(row->kind(), Qt::Key_Down);
        QCOMPARE(row->kindIndex(), 1);
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(edited.count(), 1);
        // QTRY_VERIFY polls, so the caret may come back to the field after the key handler has
        // returned.
        QTRY_VERIFY(row->field()->hasFocus());
    }
};

QTEST_MAIN(TestSearchRow)
#include "tst_searchrow.moc"
