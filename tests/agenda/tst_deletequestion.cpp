/*
 * Checks how the delete question is built: closingPhrase maps a drawn number to a fixed Italian
 * ending, text puts a leading space, "Stai per eliminare", the quoted name and that ending
 * together, and draw returns numbers from 0 to DrawCount minus one. The expected data has numbers
 * 8 to 13 repeat the endings of 0 to 5, while 6 and 7 have endings of their own.
 */
#include "agenda/DeleteQuestion.h"

#include <QSet>
#include <QtTest>

using namespace vk;

class TestDeleteQuestion : public QObject {
    Q_OBJECT
private slots:
    void phrasesByDraw_data()
    {
        QTest::addColumn<int>("drawn");
        QTest::addColumn<QString>("phrase");
        const QStringList six = {"\", mi assicuri che dopo non piangerai?", "\", sicuro che sia una buona idea?",
                                 "\", ci hai pensato bene?", "\", potrai vivere con questo rimorso?",
                                 "\", devi proprio farlo adesso?",
                                 QString::fromUtf8("\", sei sicuro che non merita un'altra possibilità?")};
        // Each shared ending is listed twice, for i and for i + 8; for example i = 2 gives rows 2
        // and 10, and both expect "ci hai pensato bene?".
        for (int i = 0; i < 6; ++i) {
            QTest::addRow("%d", i) << i << six[i];
            QTest::addRow("%d", i + 8) << i + 8 << six[i];
        }
        QTest::newRow("6") << 6 << QString("\", ti rendi conto?");
        QTest::newRow("7") << 7 << QString("\", sei a conoscenza delle conseguenze?");
    }
    void phrasesByDraw()
    {
        QFETCH(int, drawn);
        QFETCH(QString, phrase);
        QCOMPARE(deletequestion::closingPhrase(drawn), phrase);
    }

    void wholeQuestion()
    {
        QCOMPARE(deletequestion::text("Dentista", 10),
                 QString(" Stai per eliminare \"Dentista\", ci hai pensato bene?"));
        QCOMPARE(deletequestion::text("", 6), QString(" Stai per eliminare \"\", ti rendi conto?"));
    }

    void drawCoversAllNumbers()
    {
        QSet<int> seen;
        // After 2000 draws, the set size equals DrawCount only if every value in range came up at
        // least once.
        for (int i = 0; i < 2000; ++i) {
            const int n = deletequestion::draw();
            QVERIFY(n >= 0 && n < deletequestion::DrawCount);
            seen.insert(n);
        }
        QCOMPARE(seen.size(), deletequestion::DrawCount);
        // text called with the name alone draws its own ending, so only the fixed start is
        // compared.
        QVERIFY(deletequestion::text("X").startsWith(" Stai per eliminare \"X\", "));
    }
};

QTEST_GUILESS_MAIN(TestDeleteQuestion)
#include "tst_deletequestion.moc"
