/*
 * Checks how agenda rows are coloured. agendaCellLook picks a row's background and text colour
 * from the grid style, the row's parity, whether it is selected, and the row's kind, mode and
 * suspension. Every text colour it returns has gone through readableTextColour, so it reaches
 * ReadableContrast on its background. agendaBarLook and agendaBarWidth give the kind mark, and
 * gridStyleFromText and gridStyleText turn styles into words and back. Each slot builds its own
 * AgendaLookContext through context(), so the slots share no state.
 */
#include "agenda/gui/AgendaRowLook.h"
#include "appearance/TextContrast.h"

#include <QtTest>

using namespace vk;

namespace {
// Kind colours in the order the context stores them: Shot goes with flag O, then Year, Month and
// Week with Y, M and W, as the styles rows pair them; Agenda is what an empty or unknown flag
// falls back to.
const QColor Shot(0xD2, 0xA6, 0xA6), Year(0xF5, 0xE3, 0xA7), Month(0x54, 0xA5, 0x58),
    Week(0x07, 0x8F, 0xBC), Agenda(0x9D, 0x9D, 0xCE);

// Builds a context with fixed kind, bar, agenda and title colours, so only the style changes
// between rows; the suspended colour is left at the theme's default.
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

// Lets GridStyle be used as a QTest data column and read back with QFETCH.
Q_DECLARE_METATYPE(vk::GridStyle)

class TestAgendaRowLook : public QObject {
    Q_OBJECT
private slots:
    // Each channel moves the given percent of its distance to 255, and the fraction is dropped:
    // green 0xA5 becomes 165 + 80 * 90 / 100 = 237, and blue 0x58 becomes 88 + 133.6, which is
    // 221.
    void towardsWhiteTruncates()
    {
        // red 0x54: 84 + 80 * 171 / 100 = 84 + 136.8 -> 220
        QCOMPARE(towardsWhite(Month, 80), QColor(220, 237, 221));
        // Black at 70 percent: 70 * 255 / 100 = 178.5, truncated to 178 in each channel.
        QCOMPARE(towardsWhite(QColor(0, 0, 0), 70), QColor(178, 178, 178));
        // White has no distance left to cover, so it comes back unchanged.
        QCOMPARE(towardsWhite(QColor(255, 255, 255), 80), QColor(255, 255, 255));
    }

    // Unselected Colorate and Indicatori rows are striped by parity, grey on even rows (0, 2) and
    // white on odd ones. A selected row takes its kind's colour, with the title colour as text.
    // Coloratissime tints the kind colour towards white, by 80 percent on row 0 and by 70 percent
    // on row 1.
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
        QTest::newRow("colorate selected dark") << GridStyle::Colorate << 1 << true << "W" << Week << title;
        QTest::newRow("coloratissime odd") << GridStyle::Coloratissime << 0 << false << "M"
                                           << towardsWhite(Month, 80) << black;
        QTest::newRow("coloratissime even") << GridStyle::Coloratissime << 1 << false << "Y"
                                            << towardsWhite(Year, 70) << black;
        QTest::newRow("coloratissime selected") << GridStyle::Coloratissime << 2 << true << "O" << Shot << title;
        QTest::newRow("indicatori plain") << GridStyle::Indicatori << 2 << false << "O" << grey << black;
        QTest::newRow("indicatori selected") << GridStyle::Indicatori << 0 << true << "O" << Agenda << title;
        // A flag outside O, Y, M and W falls back to the agenda colour, like an empty one.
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
        // The colour asked for, made to read where it would not.
        QCOMPARE(look.text, readableTextColour(background, text));
        QVERIFY(contrastRatio(look.text, background) >= ReadableContrast);
        QVERIFY(!look.strikeOut);
    }

    // buttonFaceSection turns the striping off, so row 0, which would otherwise be grey, comes out
    // white.
    void buttonFaceSectionHasNoStripes()
    {
        AgendaLookContext ctx = context(GridStyle::Colorate);
        ctx.buttonFaceSection = true;
        QCOMPARE(agendaCellLook(ctx, 0, false, {}).background, QColor(Qt::white));
    }

    // The special text colours win over the style, suspension last, each
    // kept in its hue but made to read on the row (red on a red row turns
    // dark red); done rows are struck through in every style.
    void textColoursAndStrikeOut()
    {
        // Mode X gives red text and mode T gives blue, and suspension overrides both; the red
        // keeps its hue whether or not the row is selected.
        for (GridStyle style : {GridStyle::Colorate, GridStyle::Coloratissime, GridStyle::Indicatori}) {
            AgendaLookContext ctx = context(style);
            AgendaRowFacts f{"O", "X", false, false};
            for (bool selected : {false, true}) {
                const AgendaCellLook look = agendaCellLook(ctx, 0, selected, f);
                QCOMPARE(look.text, readableTextColour(look.background, Qt::red));
                QCOMPARE(look.text.hslHue(), QColor(Qt::red).hslHue());
            }
            if (style == GridStyle::Colorate) // pure red on white: a shade short of 4.5:1
                QCOMPARE(agendaCellLook(ctx, 1, false, f).text, QColor(0xEB, 0, 0));
            f.mode = "T";
            QCOMPARE(agendaCellLook(ctx, 0, false, f).text, QColor(Qt::blue));
            f.suspended = true;
            QCOMPARE(agendaCellLook(ctx, 0, false, f).text, QColor(0x4F, 0x4F, 0x4F));
            // The last field marks the row done, and a done row is struck through even when it is
            // unselected and has no special mode.
            f = {"W", "", false, true};
            QVERIFY(agendaCellLook(ctx, 1, false, f).strikeOut);
        }
    }

    // Every row of every style reads, whatever colours the user picks for
    // the sections: the built-in ones, the dark theme's, pure red.
    void everyRowReads()
    {
        // Three palettes times three styles, three modes, two suspension states, two rows, two
        // selection states and four flags make 864 looks, each drawn with white title text and
        // checked against ReadableContrast.
        const std::array<QColor, 4> palettes[] = {
            {Shot, Year, Month, Week},
            {QColor(110, 70, 90), QColor(120, 100, 40), QColor(40, 100, 60), QColor(20, 80, 120)},
            {QColor(Qt::red), QColor(Qt::red), QColor(Qt::red), QColor(Qt::red)}};
        for (const auto &colours : palettes)
            for (GridStyle style : {GridStyle::Colorate, GridStyle::Coloratissime, GridStyle::Indicatori})
                for (const char *mode : {"", "X", "T"})
                    for (bool suspended : {false, true})
                        for (int row = 0; row < 2; ++row)
                            for (bool selected : {false, true})
                                for (const char *flag : {"O", "Y", "M", "W"}) {
                                    AgendaLookContext ctx = context(style);
                                    ctx.kindColours = colours;
                                    ctx.agendaColour = colours[0];
                                    ctx.theme.TitleFontColour = Qt::white;
                                    ctx.theme.SuspendedColour = QColor(0x80, 0x80, 0x80);
                                    const AgendaCellLook l =
                                        agendaCellLook(ctx, row, selected, {flag, mode, suspended, false});
                                    QVERIFY2(contrastRatio(l.text, l.background) >= ReadableContrast,
                                             qPrintable(l.text.name() + " on " + l.background.name()));
                                }
    }

    void kindMark()
    {
        AgendaLookContext ctx = context(GridStyle::Indicatori);
        AgendaRowFacts f;
        f.flag = "M";
        // In this context the bar colours follow the kind order, so M takes the third one, blue;
        // the outline is black while ledBorder is on.
        AgendaBarLook bar = agendaBarLook(ctx, f);
        QCOMPARE(bar.fill, QColor(Qt::blue));
        QCOMPARE(bar.outline, QColor(Qt::black));
        ctx.ledBorder = false;
        bar = agendaBarLook(ctx, f);
        // With ledBorder off, the outline is the same colour as the fill.
        QCOMPARE(bar.outline, bar.fill);
        f.flag = "";
        // A row with no flag takes the agenda colour for its bar.
        QCOMPARE(agendaBarLook(ctx, f).fill, Agenda);
        // The bar is a third of the height it is given: 30 gives 10 and 24 gives 8.
        QCOMPARE(agendaBarWidth(30), 10);
        QCOMPARE(agendaBarWidth(24), 8);
    }

    void styleWords()
    {
        GridStyle s = GridStyle::Colorate;
        QVERIFY(gridStyleFromText("indicatori", &s));
        QCOMPARE(s, GridStyle::Indicatori);
        // Only the exact lower-case word is accepted; a capital letter or a trailing space makes
        // the call fail and leaves the style as it was.
        QVERIFY(!gridStyleFromText("Colorate ", &s));
        QCOMPARE(s, GridStyle::Indicatori);
        QCOMPARE(gridStyleText(GridStyle::Coloratissime), QString("coloratissime"));
    }
};

QTEST_GUILESS_MAIN(TestAgendaRowLook)
#include "tst_agendarowlook.moc"
