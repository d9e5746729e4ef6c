#include "../store/ArchiveTestUi.h"
#include "TodoFixture.h"
#include "store/Groups.h"
#include "todo/TodoFilter.h"
#include "todo/TodoList.h"
#include "todo/TodoStore.h"

#include <QtTest>

using namespace vk;
using vk::test::addTodoRow;
using vk::test::listedIds;
using vk::test::todoRow;

// The filter's enums must be registered as meta-types so that addColumn and QFETCH can carry them.
Q_DECLARE_METATYPE(TodoFilter::Field)
Q_DECLARE_METATYPE(TodoFilter::State)

class TestTodoList : public QObject {
    Q_OBJECT

private slots:
    // The eight entries of the order menu, on items that tie on priority
    // and percentage so that the second key shows too.
    void orders_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QStringList>("expected");
        // ins is the order in which orders() writes the rows, so insertion ascending is simply
        // this list.
        const QStringList ins{"banana", "Arancia", "ciliegia", "albicocca"};
        // banana and ciliegia tie at priority 5 and come out as banana, ciliegia in both
        // directions, so the tie-break does not flip when descending.
        QTest::newRow("priority asc") << "ToDoPriorASC" << QStringList{"albicocca", "banana", "ciliegia", "Arancia"};
        QTest::newRow("priority desc") << "ToDoPriorDESC" << QStringList{"Arancia", "banana", "ciliegia", "albicocca"};
        // banana and albicocca tie at 40 percent. albicocca comes first in both directions, even
        // though it was inserted after banana.
        QTest::newRow("percent asc") << "ToDoPercASC" << QStringList{"Arancia", "albicocca", "banana", "ciliegia"};
        QTest::newRow("percent desc") << "ToDoPercDESC" << QStringList{"ciliegia", "albicocca", "banana", "Arancia"};
        // Arancia sorts between albicocca and banana, so the capital A is not placed ahead of the
        // small letters.
        QTest::newRow("alpha asc, any case") << "ToDoAlfaASC" << QStringList{"albicocca", "Arancia", "banana", "ciliegia"};
        QTest::newRow("alpha desc") << "ToDoAlfaDESC" << QStringList{"ciliegia", "banana", "Arancia", "albicocca"};
        QTest::newRow("insertion asc") << "ToDoInsASC" << ins;
        // The exact reverse of ins.
        QTest::newRow("insertion desc: newest first") << "ToDoInsDESC" << QStringList{"albicocca", "ciliegia", "Arancia", "banana"};
    }
    void orders()
    {
        QFETCH(QString, choice);
        QFETCH(QStringList, expected);
        test::OpenedArchive a;
        // Every choice uses the same four rows: priorities 5, 9, 5 and 1, percentages 40, 0, 100
        // and 40.
        addTodoRow(a.db(), {{"id", "banana"}, {"priority", 5.0}, {"percento", 40.0}, {"flag", "No"}});
        addTodoRow(a.db(), {{"id", "Arancia"}, {"priority", 9.0}, {"percento", 0.0}, {"flag", "No"}});
        addTodoRow(a.db(), {{"id", "ciliegia"}, {"priority", 5.0}, {"percento", 100.0}, {"flag", "Yes"}});
        addTodoRow(a.db(), {{"id", "albicocca"}, {"priority", 1.0}, {"percento", 40.0}, {"flag", "No"}});
        TodoFilter f;
        bool found = false;
        // The choice is matched by the menu entry's objectName; if no entry has that name, found
        // stays false and the row fails.
        for (const TodoOrderChoice &c : todoOrderChoices())
            if (choice == QLatin1String(c.objectName)) {
                f.order = c.order;
                f.descending = c.descending;
                found = true;
            }
        QVERIFY(found);
        QCOMPARE(listedIds(a.db(), f), expected);
    }

    void startOrderIsPriorityDescending()
    {
        const TodoFilter f;
        // A default-constructed filter gives the list's starting order and state.
        QCOMPARE(f.order, TodoFilter::Order::Priority);
        QVERIFY(f.descending);
        QCOMPARE(f.state, TodoFilter::State::All);
    }

    // Search, state and group together; every typed text is a parameter,
    // so quotes and wildcards are only letters.
    void filters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<TodoFilter::Field>("field");
        QTest::addColumn<TodoFilter::State>("state");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QStringList>("expected");
        using F = TodoFilter::Field;
        using S = TodoFilter::State;
        // all is the default order, priority 9 down to 4, which matches the rows written in
        // filters().
        const QStringList all{"Comprare il pane", "Pagare l'affitto", "Sconto \"speciale\"", "Telefonare", "100% pane", "Caffè al bar"};
        // Empty text, the All state and an empty group filter nothing out, so the item flagged
        // Forse and the one with no flag stay.
        QTest::newRow("nothing: every item, odd flags too") << "" << F::Description << S::All << "" << all;
        // Picking the note field without text keeps Pagare l'affitto, 100% pane and Caffè al bar,
        // which have no note.
        QTest::newRow("field note without text: items without note too") << "" << F::Note << S::All << "" << all;
        QTest::newRow("description, any case") << "PANE" << F::Description << S::All << ""
                                               << QStringList{"Comprare il pane", "100% pane"};
        QTest::newRow("accented letters, any case") << "CAFFÈ" << F::Description << S::All << "" << QStringList{"Caffè al bar"};
        // If % were a wildcard every description would match; only 100% pane holds the character.
        QTest::newRow("percent sign is a letter") << "%" << F::Description << S::All << "" << QStringList{"100% pane"};
        // Only the notes a_b and chiedere il 5_0 contain an underscore. As a wildcard, it would
        // also match al 50% di sconto.
        QTest::newRow("underscore is a letter, in the notes") << "_" << F::Note << S::All << ""
                                                              << QStringList{"Sconto \"speciale\"", "Telefonare"};
        QTest::newRow("double quote") << "\"speciale" << F::Description << S::All << "" << QStringList{"Sconto \"speciale\""};
        QTest::newRow("single quote") << "l'a" << F::Description << S::All << "" << QStringList{"Pagare l'affitto"};
        QTest::newRow("percent in the notes") << "50%" << F::Note << S::All << "" << QStringList{"Comprare il pane"};
        // Only the flag Yes counts as done.
        QTest::newRow("done") << "" << F::Description << S::Done << "" << QStringList{"Pagare l'affitto"};
        // Open keeps only the No flags, so the item flagged Forse and the one without a flag fall
        // under neither Done nor Open.
        QTest::newRow("open: odd flags left out") << "" << F::Description << S::Open << ""
                                                  << QStringList{"Comprare il pane", "100% pane", "Caffè al bar"};
        // The group matches as contained text in any case: spe lies inside Spesa.
        QTest::newRow("group contained, any case") << "" << F::Description << S::All << "spe"
                                                   << QStringList{"Comprare il pane"};
        QTest::newRow("[ VUOTO ] is a plain text here") << "" << F::Description << S::All << "[ VUOTO ]"
                                                        << QStringList{"Sconto \"speciale\""};
        // No group contains a'% literally, so the quote neither breaks the query nor matches
        // anything.
        QTest::newRow("group with quote and wildcard") << "" << F::Description << S::All << "a'%" << QStringList{};
        // 100% pane matches pane and is open but has no group, so only the bread item passes all
        // three filters.
        QTest::newRow("all three") << "pane" << F::Description << S::Open << "SPESA" << QStringList{"Comprare il pane"};
    }
    void filters()
    {
        QFETCH(QString, text);
        QFETCH(TodoFilter::Field, field);
        QFETCH(TodoFilter::State, state);
        QFETCH(QString, group);
        QFETCH(QStringList, expected);
        test::OpenedArchive a;
        addTodoRow(a.db(), {{"id", "Comprare il pane"}, {"note", "al 50% di sconto"}, {"priority", 9.0}, {"flag", "No"}, {"gruppo", "Spesa"}});
        addTodoRow(a.db(), {{"id", "Pagare l'affitto"}, {"priority", 8.0}, {"flag", "Yes"}, {"gruppo", "Casa"}});
        addTodoRow(a.db(), {{"id", "Sconto \"speciale\""}, {"note", "a_b"}, {"priority", 7.0}, {"flag", "Forse"}, {"gruppo", "[ VUOTO ]"}});
        addTodoRow(a.db(), {{"id", "Telefonare"}, {"note", "chiedere il 5_0"}, {"priority", 6.0}});
        addTodoRow(a.db(), {{"id", "100% pane"}, {"priority", 5.0}, {"flag", "No"}});
        addTodoRow(a.db(), {{"id", "Caffè al bar"}, {"priority", 4.0}, {"flag", "No"}});
        TodoFilter f;
        f.text = text;
        f.field = field;
        f.state = state;
        f.group = group;
        QCOMPARE(listedIds(a.db(), f), expected);
        TodoList list;
        list.reload(a.db(), f);
        // total stays 6 whatever the filter, so it counts the archive's rows, not the rows shown.
        QCOMPARE(list.total(), qint64(6));
    }

    // Rows written by other programs: what the list and the dialogs make
    // of priorities and percentages out of range, fractional or missing.
    void storedNumbers_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("priority");
        QTest::addColumn<int>("percent");
        // The same stored value feeds both fields. Priority lands in 1 to 99, with 5 when missing
        // or not a number; percentage lands in 0 to 100, with 0 in those cases. 3.7 rounds to 4 in
        // both.
        QTest::newRow("missing") << QVariant() << 5 << 0;
        QTest::newRow("zero") << QVariant(0.0) << 1 << 0;
        QTest::newRow("fraction rounds") << QVariant(3.7) << 4 << 4;
        QTest::newRow("negative") << QVariant(-5.0) << 1 << 0;
        QTest::newRow("too high") << QVariant(250.0) << 99 << 100;
        QTest::newRow("not a number") << QVariant(QStringLiteral("molto")) << 5 << 0;
    }
    void storedNumbers()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, priority);
        QFETCH(int, percent);
        TodoItem t;
        t.priority = stored;
        t.percento = stored;
        QCOMPARE(t.priorityValue(), priority);
        QCOMPARE(t.percent(), percent);
    }

    void insertStoresAnOpenItemAndItsGroupOnce()
    {
        test::OpenedArchive a;
        TodoStore store(a.db());
        TodoDraft d;
        d.description = "comprare il latte";
        d.priority = 7;
        d.group = "Spesa grande";
        d.done = true;     // ignored: a new item is open
        d.percent = 80;
        // Both inserts use the same group, yet the group list must hold it only once.
        const qint64 first = store.insert(d);
        d.description = QString(300, QLatin1Char('x'));
        const qint64 second = store.insert(d);
        const QVariantMap row = todoRow(a.db(), first);
        // The first letter is upper-cased, done is ignored and the percentage is stored as 0
        // instead of 80.
        QCOMPARE(row.value("id").toString(), QStringLiteral("Comprare il latte"));
        QCOMPARE(row.value("flag").toString(), QStringLiteral("No"));
        QCOMPARE(row.value("percento").toDouble(), 0.0);
        QCOMPARE(row.value("priority").toDouble(), 7.0);
        QVERIFY(row.value("note").isNull()); // empty texts are NULL
        // A 300-character description is cut to 255.
        QCOMPARE(todoRow(a.db(), second).value("id").toString().size(), 255);
        QCOMPARE(groups::fillListGroups(a.db()).count("Spesa grande"), 1);
    }

    void updateKeepsValuesInRange()
    {
        test::OpenedArchive a;
        // The row starts out of range and with the odd flag boh, as another program might leave
        // it.
        const qint64 key = addTodoRow(a.db(), {{"id", "Vecchio"}, {"priority", 150.0}, {"percento", -5.0}, {"flag", "boh"}});
        TodoDraft d;
        d.description = "nuovo";
        d.priority = 150;
        d.percent = 250;
        d.done = true;
        d.group = "Ufficio";
        QVERIFY(TodoStore(a.db()).update(key, d));
        const QVariantMap row = todoRow(a.db(), key);
        // update upper-cases the description's first letter and clamps priority to 99 and
        // percentage to 100; done sets the flag to Yes.
        QCOMPARE(row.value("id").toString(), QStringLiteral("Nuovo"));
        QCOMPARE(row.value("priority").toDouble(), 99.0);
        QCOMPARE(row.value("percento").toDouble(), 100.0);
        QCOMPARE(row.value("flag").toString(), QStringLiteral("Yes"));
        QVERIFY(groups::fillListGroups(a.db()).contains("Ufficio"));
        // A key with no row gives false.
        QVERIFY(!TodoStore(a.db()).update(key + 100, d));
    }

    void doneSwitch_data()
    {
        QTest::addColumn<QVariant>("flag");
        QTest::addColumn<QVariant>("percent");
        QTest::addColumn<bool>("done");
        // Only a flag of No switches to done; Yes, an odd flag and a missing one all switch to
        // open. Done writes 100 percent and open writes 0.
        QTest::newRow("open at 40 becomes done at 100") << QVariant("No") << QVariant(40.0) << true;
        QTest::newRow("done at 60 becomes open at 0") << QVariant("Yes") << QVariant(60.0) << false;
        QTest::newRow("odd flag becomes open") << QVariant("Forse") << QVariant(30.0) << false;
        QTest::newRow("missing flag becomes open") << QVariant() << QVariant() << false;
    }
    void doneSwitch()
    {
        QFETCH(QVariant, flag);
        QFETCH(QVariant, percent);
        QFETCH(bool, done);
        test::OpenedArchive a;
        const qint64 key = addTodoRow(a.db(), {{"id", "Compito"}, {"flag", flag}, {"percento", percent}});
        TodoStore store(a.db());
        // toggleDone returns the new state. Comparing it as an optional makes an empty result
        // fail.
        QVERIFY(store.toggleDone(key) == std::optional<bool>(done));
        QVariantMap row = todoRow(a.db(), key);
        QCOMPARE(row.value("flag").toString(), done ? QStringLiteral("Yes") : QStringLiteral("No"));
        QCOMPARE(row.value("percento").toDouble(), done ? 100.0 : 0.0);
        // Pressed again, it goes back.
        QVERIFY(store.toggleDone(key) == std::optional<bool>(!done));
        row = todoRow(a.db(), key);
        QCOMPARE(row.value("percento").toDouble(), done ? 0.0 : 100.0);
        // A key with no row gives an empty optional.
        QVERIFY(!store.toggleDone(key + 100));
    }

    void duplicateLeavesTheGroupBehind()
    {
        test::OpenedArchive a;
        // The source row fills every column the copy must keep, and adds out-of-range numbers and
        // a group.
        const qint64 key = addTodoRow(a.db(), {{"id", "Spesa del sabato"}, {"note", "pane"}, {"priority", 3.7},
                                               {"percento", 250.0}, {"flag", "Yes"}, {"allegato", "lista.txt"},
                                               {"ricerca", "Rossi"}, {"gruppo", "Spesa"}});
        TodoStore store(a.db());
        const qint64 copy = store.duplicate(key);
        // The copy gets a new key, higher than the source's.
        QVERIFY(copy > key);
        const QVariantMap row = todoRow(a.db(), copy);
        QCOMPARE(row.value("id").toString(), QStringLiteral("Spesa del sabato"));
        QCOMPARE(row.value("note").toString(), QStringLiteral("pane"));
        QCOMPARE(row.value("flag").toString(), QStringLiteral("Yes"));
        QCOMPARE(row.value("allegato").toString(), QStringLiteral("lista.txt"));
        QCOMPARE(row.value("ricerca").toString(), QStringLiteral("Rossi"));
        // The copy's numbers are brought into range: 3.7 becomes 4 and 250 becomes 100.
        QCOMPARE(row.value("priority").toDouble(), 4.0);
        QCOMPARE(row.value("percento").toDouble(), 100.0);
        QVERIFY(row.value("gruppo").isNull());
        TodoFilter f;
        f.group = "Spesa";
        // Both rows share the same description, so a single entry shows the copy is left out of
        // the group Spesa.
        QCOMPARE(listedIds(a.db(), f), QStringList{"Spesa del sabato"}); // the copy is not in the group
        QVERIFY(store.remove(copy));
        // A second remove gives false, and duplicating a removed key gives 0.
        QVERIFY(!store.remove(copy));
        QCOMPARE(store.duplicate(copy), qint64(0));
    }
};

// These tests build no window, so they run without a GUI application.
QTEST_GUILESS_MAIN(TestTodoList)
#include "tst_todolist.moc"
