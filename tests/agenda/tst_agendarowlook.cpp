#include "agenda/gui/AgendaRowLook.h"

#include <QtTest>

using namespace vk;

namespace {
const QColor Shot(0xD2, 0xA6, 0xA6), Year(0xF5, 0xE3, 0xA7), Month(0x54, 0xA5, 0x58),
    Week(0x07, 0x8F, 0xBC), Agenda(0x9D, 0x9D, 0xCE);

AgendaLookContext context(GridStyle style)
{
    AgendaLookContext ctx;
    ctx.theme.style = style;
    ctx.theme.TitleFontColour = QColor(Qt::darkGreen);
    ctx.kindColours = {Shot, Year, Month, Week};
    ctx.barColours = {Qt::red, Qt::green, Qt::blue, Qt::cyan};
    ctx.agendaColour = Agenda;
    return ctx;
}
} // namespace

Q_DECLARE_METATYPE(vk::GridStyle)

class TestAgendaRowLook : public QObject {
    Q_OBJECT
private slots:
    void towardsWhiteTruncates()
    {
        // red 0x54: 84 + 80 * 171 / 100 = 84 + 136.8 -> 220
        QCOMPARE(towardsWhite(Month, 80), QColor(220, 237, 221));
        QCOMPARE(towardsWhite(QColor(0, 0, 0), 70), QColor(178, 178, 178));
        QCOMPARE(towardsWhite(QColor(255, 255, 255), 80), QColor(255, 255, 255));
    }

    void styles_data()
    {
        QTest::addColumn<GridStyle>("style");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("text");
        const QColor grey(0xF4, 0xF4, 0xF4), white(Qt::white), black(Qt::black), title(Qt::darkGreen);
        QTest::newRow("colorate first row") << GridStyle::Colorate << 0 << false << "M" << grey << black;
        QTest::newRow("colorate second row") << GridStyle::Colorate << 1 << false << "M" << white << black;
        QTest::newRow("colorate selected") << GridStyle::Colorate << 1 << true << "M" << Month << title;
        // The title colour would not read on the dark weekly colour: white.
        QTest::newRow("colorate selected dark") << GridStyle::Colorate << 1 << true << "W" << Week << white;
        QTest::newRow("coloratissime odd") << GridStyle::Coloratissime << 0 << false << "M"
                                           << towardsWhite(Month, 80) << black;
        QTest::newRow("coloratissime even") << GridStyle::Coloratissime << 1 << false << "Y"
                                            << towardsWhite(Year, 70) << black;
        QTest::newRow("coloratissime selected") << GridStyle::Coloratissime << 2 << true << "O" << Shot << title;
        QTest::newRow("indicatori plain") << GridStyle::Indicatori << 2 << false << "O" << grey << black;
        QTest::newRow("indicatori selected") << GridStyle::Indicatori << 0 << true << "O" << Agenda << title;
        QTest::newRow("unknown kind") << GridStyle::Colorate << 0 << true << "Q" << Agenda << title;
    }
    void styles()
    {
        QFETCH(GridStyle, style);
        QFETCH(int, row);
        QFETCH(bool, selected);
        QFETCH(QString, flag);
        QFETCH(QColor, background);
        QFETCH(QColor, text);
        AgendaRowFacts facts;
        facts.flag = flag;
        const AgendaCellLook look = agendaCellLook(context(style), row, selected, facts);
        QCOMPARE(look.background, background);
        QCOMPARE(look.text, text);
        QVERIFY(!look.strikeOut);
    }

    void buttonFaceSectionHasNoStripes()
    {
        AgendaLookContext ctx = context(GridStyle::Colorate);
        ctx.buttonFaceSection = true;
        QCOMPARE(agendaCellLook(ctx, 0, false, {}).background, QColor(Qt::white));
    }

    // The special text colours win over the style, suspension last; done
    // rows are struck through in every style.
    void textColoursAndStrikeOut()
    {
        for (GridStyle style : {GridStyle::Colorate, GridStyle::Coloratissime, GridStyle::Indicatori}) {
            const AgendaLookContext ctx = context(style);
            AgendaRowFacts f{"O", "X", false, false};
            QCOMPARE(agendaCellLook(ctx, 0, true, f).text, QColor(Qt::red));
            f.mode = "T";
            QCOMPARE(agendaCellLook(ctx, 0, false, f).text, QColor(Qt::blue));
            f.suspended = true;
            QCOMPARE(agendaCellLook(ctx, 0, false, f).text, QColor(0x4F, 0x4F, 0x4F));
            f = {"W", "", false, true};
            QVERIFY(agendaCellLook(ctx, 1, false, f).strikeOut);
        }
    }

    void kindMark()
    {
        AgendaLookContext ctx = context(GridStyle::Indicatori);
        AgendaRowFacts f;
        f.flag = "M";
        AgendaBarLook bar = agendaBarLook(ctx, f);
        QCOMPARE(bar.fill, QColor(Qt::blue));
        QCOMPARE(bar.outline, QColor(Qt::black));
        ctx.ledBorder = false;
        bar = agendaBarLook(ctx, f);
        QCOMPARE(bar.outline, bar.fill);
        f.flag = "";
        QCOMPARE(agendaBarLook(ctx, f).fill, Agenda);
        QCOMPARE(agendaBarWidth(30), 10);
        QCOMPARE(agendaBarWidth(24), 8);
    }

    void styleWords()
    {
        GridStyle s = GridStyle::Colorate;
        QVERIFY(gridStyleFromText("indicatori", &s));
        QCOMPARE(s, GridStyle::Indicatori);
        QVERIFY(!gridStyleFromText("Colorate ", &s));
        QCOMPARE(s, GridStyle::Indicatori);
        QCOMPARE(gridStyleText(GridStyle::Coloratissime), QString("coloratissime"));
    }
};

QTEST_GUILESS_MAIN(TestAgendaRowLook)
#include "tst_agendarowlook.moc"
