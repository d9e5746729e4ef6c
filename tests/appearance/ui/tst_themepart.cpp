#include "MainWindowDriver.h"
#include "MessageRecorder.h"
#include "TestSupport.h"

#include "app/ui/MainWindow.h"
#include "agenda/gui/AgendaRowLook.h"
#include "appearance/ColourText.h"
#include "appearance/TextContrast.h"
#include "appearance/ui/BuiltinThemes.h"
#include "appearance/GridTheme.h"
#include "appearance/ThemeFolder.h"
#include "appearance/ThemeFonts.h"
#include "appearance/ThemePictures.h"
#include "appearance/ui/ThemeDresser.h"
#include "appearance/ui/ThemePart.h"
#include "platform/ProgramFolder.h"
#include "store/Settings.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSet>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

using namespace vk;

namespace {

QString themesRoot() { return themefolder::root(programfolder::writablePath()); }
QString themeDir(const QString &name) { return QDir(themesRoot()).filePath(name); }

QImage marked(const QColor &colour, int width = 24, int height = 24)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    image.setPixelColor(0, height - 1, Qt::white);
    return image;
}

QColor markOf(const QToolButton *b)
{
    const QImage image = ThemeDresser::currentPicture(b);
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

// A theme folder of the pictures given (base name -> colour), with the text
// files as given (empty: none).
void makeTheme(const QString &name, const QHash<QString, QColor> &pictures, const QStringList &fonts = {},
               const QStringList &colours = {})
{
    const QDir dir(themeDir(name));
    QVERIFY(QDir().mkpath(dir.path()));
    for (auto it = pictures.begin(); it != pictures.end(); ++it)
        QVERIFY(marked(*it).save(dir.filePath(it.key() + QLatin1String(".bmp")), "BMP"));
    if (!fonts.isEmpty())
        QVERIFY(themefolder::writeLines(dir.filePath(QStringLiteral("Fonts.txt")), fonts));
    if (!colours.isEmpty())
        QVERIFY(themefolder::writeLines(dir.filePath(QStringLiteral("Colors.clr")), colours));
}

void useTheme(MainWindow &w, const QString &name)
{
    w.state().settingsStore().set(&Settings::themeName, name);
    w.state().readSettings();
}

QToolButton *button(MainWindow &w, const char *name)
{
    auto *b = w.findChild<QToolButton *>(QString::fromLatin1(name));
    if (!b)
        qWarning("no button %s", name);
    return b;
}

} // namespace

class TestThemePart : public QObject {
    Q_OBJECT
private slots:
    // Every theme the program writes keeps its text readable (4.5:1) where
    // it is drawn: the rows of the lists in every style, selected or not,
    // in every mode, on its own section colours and on the standard ones;
    // the tab text on each section colour; the title on the title strip.
    // The dark theme's pictures stand out from their ground (3:1) at least
    // as well as the default ones do on theirs, and a picture in colour
    // stays in colour (an enabled "+" must not look like a disabled one).
    void builtInThemesRead_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::newRow("default") << "default";
        QTest::newRow("scuro") << "scuro";
    }
    void builtInThemesRead()
    {
        QFETCH(QString, theme);
        const bool dark = theme == "scuro";
        const themewriter::ThemeContent c = dark ? builtinthemes::dark() : builtinthemes::base(nullptr);
        const ThemeFonts f = themefonts::read(c.fonts, ThemeFonts());
        QVERIFY(f.problems.isEmpty());
        using colourtext::toColor;
        for (const SectionColours &colours : {c.colours, SectionColours::standard()}) {
            for (int i = 0; i < SectionColours::Count; ++i) {
                const QColor section = colours.color(i);
                QVERIFY2(contrastRatio(readableTextColour(section, toColor(f.tabColour)), section) >= ReadableContrast,
                         qPrintable(section.name()));
            }
            for (GridStyle style : {GridStyle::Colorate, GridStyle::Coloratissime, GridStyle::Indicatori})
                for (const char *mode : {"", "X", "T"})
                    for (bool suspended : {false, true})
                        for (int row = 0; row < 2; ++row)
                            for (bool selected : {false, true})
                                for (int kind = 0; kind < 4; ++kind) {
                                    AgendaLookContext ctx;
                                    ctx.theme.style = style;
                                    ctx.theme.GridTextColour = toColor(f.gridTextColour);
                                    ctx.theme.TitleFontColour = toColor(f.tabColour);
                                    ctx.theme.TormentColour = toColor(f.tormentColour);
                                    ctx.theme.AutoDeleteColour = toColor(f.autoDeleteColour);
                                    ctx.theme.SuspendedColour = toColor(f.suspendedColour);
                                    for (int k = 0; k < 4; ++k)
                                        ctx.kindColours[size_t(k)] = colours.color(k);
                                    ctx.barColours = ctx.kindColours;
                                    ctx.agendaColour = colours.color(SecToday);
                                    const AgendaRowFacts facts{QString(QLatin1Char("OYMW"[kind])), mode, suspended, false};
                                    const AgendaCellLook l = agendaCellLook(ctx, row, selected, facts);
                                    QVERIFY2(contrastRatio(l.text, l.background) >= ReadableContrast,
                                             qPrintable(l.text.name() + " on " + l.background.name()));
                                }
        }
        // What a picture draws (the pixels off its ground, which shows in the
        // bottom-left pixel): how many, how many stand out, how colourful.
        struct Drawn {
            int pixels = 0, standing = 0;
            double saturation = 0;
        };
        auto drawn = [](const QImage &image) {
            Drawn d;
            const QColor ground = image.pixelColor(0, image.height() - 1);
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QColor p = image.pixelColor(x, y);
                    if (p == ground)
                        continue;
                    ++d.pixels;
                    d.saturation += p.hslSaturationF();
                    if (contrastRatio(p, ground) >= VisibleContrast)
                        ++d.standing;
                }
            if (d.pixels)
                d.saturation /= d.pixels;
            return d;
        };
        const themewriter::ThemeContent light = builtinthemes::base(nullptr);
        for (const auto &[file, image] : c.pictures) {
            if (file == QLatin1String("barra_mid_x.bmp")) {
                const QColor middle = image.pixelColor(image.width() / 2, image.height() / 2);
                QVERIFY(contrastRatio(toColor(f.titleColour), middle) >= ReadableContrast);
                continue;
            }
            if (!dark)
                continue;
            const Drawn d = drawn(image);
            for (const auto &[lightFile, lightImage] : light.pictures) {
                if (lightFile != file)
                    continue;
                // About as clear on its dark ground as the default
                // picture on its light one, and most of it clear; as much
                // in colour as the default picture.
                const Drawn l = drawn(lightImage);
                QVERIFY2(d.standing * 10 >= l.standing * 9 && d.standing * 10 >= d.pixels * 4, qPrintable(file));
                if (l.saturation > 0.25)
                    QVERIFY2(d.saturation >= l.saturation * 0.8, qPrintable(file));
            }
        }
    }

    void baseThemeWritten()
    {
        test::ProgramDir dir;
        test::MessageRecorder rec;
        {
            MainWindow w;
            test::comeForward(w);
            rec.asked.clear(); // the report of the new archive
            QVERIFY(QFileInfo::exists(themeDir(QStringLiteral("default/key.bmp"))));
            QVERIFY(QFileInfo::exists(themeDir(QStringLiteral("scuro/key.bmp"))));
            QCOMPARE(w.findChild<QLabel *>(QStringLiteral("Label_NomeTema"))->text(), QStringLiteral("Tema [default]"));
        }
        QVERIFY(QFile::remove(themeDir(QStringLiteral("default/key.bmp"))));
        QVERIFY(QFile::remove(themeDir(QStringLiteral("default/print.bmp"))));
        QVERIFY(QFile::remove(themeDir(QStringLiteral("default/Fonts.txt"))));
        {
            MainWindow w;
            test::comeForward(w);
            for (const char *f : {"key.bmp", "print.bmp", "Fonts.txt", "Fonts.def", "Colors.clr", "Colors.def", "preview.bmp"})
                QVERIFY2(QFileInfo::exists(themeDir(QStringLiteral("default/") + QLatin1String(f))), f);
            const QStringList bitmaps = QDir(themeDir(QStringLiteral("default"))).entryList({QStringLiteral("*.bmp")});
            QCOMPARE(bitmaps.size(), 53 + 1);
        }
        QCOMPARE(rec.count(), 0);
    }

    // "Aggiorna tutto" loads the base theme first: a theme without
    // print.bmp shows the base theme's print picture, not the picture of the
    // theme used before it; its own pictures and fonts dress the window.
    void refreshAllTakesMissingFromBase()
    {
        test::ProgramDir dir;
        test::MessageRecorder rec;
        MainWindow w;
        test::comeForward(w);
        rec.asked.clear(); // the report of the new archive
        QToolButton *print = button(w, "SpeedButtonPrintToday");
        QToolButton *add = button(w, "SpeedButtonAddYear");
        const QColor basePrint = markOf(print);

        QStringList fonts = themefonts::defaultLines();
        fonts[8] = QStringLiteral("clWhite");
        fonts[13] = QStringLiteral("clNavy");
        fonts[22] = QStringLiteral("indicatori");
        makeTheme(QStringLiteral("Rosso"), {{QStringLiteral("print"), Qt::red}, {QStringLiteral("add"), Qt::red}}, fonts);
        makeTheme(QStringLiteral("Verde"), {{QStringLiteral("add"), Qt::green}});
        useTheme(w, QStringLiteral("Rosso"));
        QVERIFY(w.refreshAll());
        QCOMPARE(markOf(print), QColor(Qt::red));
        QCOMPARE(markOf(add), QColor(Qt::red));
        QCOMPARE(w.state().tabFontColor, QColor(Qt::white));
        QCOMPARE(w.state().gridTheme().GridTextColour, QColor(0, 0, 128));
        QCOMPARE(w.state().gridStyle(), GridStyle::Indicatori);
        QCOMPARE(w.findChild<QComboBox *>(QStringLiteral("ComboBox_Stile"))->currentIndex(), 2);

        useTheme(w, QStringLiteral("Verde"));
        QVERIFY(w.refreshAll());
        QCOMPARE(markOf(print), basePrint);
        QCOMPARE(markOf(add), QColor(Qt::green));
        QCOMPARE(w.state().tabFontColor, QColor(Qt::black));
        QCOMPARE(w.state().gridStyle(), GridStyle::Colorate);
        QCOMPARE(rec.count(), 0);
    }

    // A colour that is no colour: that one value is skipped, the rest of
    // the theme applies, one message names the file and the line.
    void badColoursSkipped()
    {
        test::ProgramDir dir;
        test::MessageRecorder rec;
        MainWindow w;
        test::comeForward(w);
        rec.asked.clear(); // the report of the new archive
        QStringList fonts = themefonts::defaultLines();
        fonts[3] = QStringLiteral("rossiccio");
        fonts[13] = QStringLiteral("clMaroon");
        fonts[16] = QStringLiteral("$00GG0000");
        makeTheme(QStringLiteral("Rotto"), {}, fonts,
                  {QStringLiteral("clRed"), QStringLiteral("non un colore"), QStringLiteral("clBlue")});
        useTheme(w, QStringLiteral("Rotto"));
        QVERIFY(w.refreshAll());
        QCOMPARE(rec.count(), 1);
        const QString text = rec.lastText();
        QVERIFY2(text.contains(QStringLiteral("Fonts.txt, riga 4")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Fonts.txt, riga 17")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Colors.clr, riga 2")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Colors.clr, riga 4")), qPrintable(text)); // a short file
        QCOMPARE(w.state().gridTheme().GridTextColour, QColor(128, 0, 0));
        QCOMPARE(w.state().gridTheme().TormentColour, QColor(Qt::blue));
        QCOMPARE(w.state().sectionColor(0), QColor(Qt::red));
        QCOMPARE(w.state().sectionColor(1), SectionColours::standard().color(1));
        QCOMPARE(w.state().sectionColor(2), QColor(Qt::blue));
        QCOMPARE(w.state().settings().themeName, QStringLiteral("Rotto"));
    }

    // The title strip: barra_mid_x takes the whole strip, barra_mid_f
    // carries its own title; a tall picture makes the strip taller.
    void titleStrip()
    {
        test::ProgramDir dir;
        test::MessageRecorder rec;
        MainWindow w;
        test::comeForward(w);
        rec.asked.clear(); // the report of the new archive
        const QDir theme(themeDir(QStringLiteral("Barra")));
        QVERIFY(QDir().mkpath(theme.path()));
        QVERIFY(marked(Qt::blue, 40, 40).save(theme.filePath(QStringLiteral("barra_mid_x.bmp")), "BMP"));
        QVERIFY(marked(Qt::blue, 40, 40).save(theme.filePath(QStringLiteral("barra_mid_f.bmp")), "BMP"));
        QVERIFY(marked(Qt::blue, 20, 20).save(theme.filePath(QStringLiteral("barra_sx.bmp")), "BMP"));
        useTheme(w, QStringLiteral("Barra"));
        QVERIFY(w.refreshAll());
        QVERIFY(!w.findChild<QLabel *>(QStringLiteral("Image_barra_sx"))->isVisible());
        QVERIFY(!w.findChild<QLabel *>(QStringLiteral("Image_barra_dx"))->isVisible());
        QVERIFY(!w.findChild<QLabel *>(QStringLiteral("panel_credit"))->isVisible());
        QCOMPARE(w.findChild<QWidget *>(QStringLiteral("piu"))->maximumHeight(), 44);

        useTheme(w, QStringLiteral("default"));
        QVERIFY(w.refreshAll());
        QVERIFY(w.findChild<QLabel *>(QStringLiteral("Image_barra_sx"))->isVisible());
        QVERIFY(w.findChild<QLabel *>(QStringLiteral("panel_credit"))->isVisible());
        QCOMPARE(w.findChild<QWidget *>(QStringLiteral("piu"))->maximumHeight(), 30);
    }

    // Every control the pictures table names is a button of the built window:
    // a control renamed or dropped would silently lose its picture. The theme
    // format names an about button that the title bar does not have (the base
    // theme writes its picture from the built-in icon).
    void everyPictureHasItsButton()
    {
        const QStringList notInTheWindow{QStringLiteral("SpeedButtonAbout")};
        test::ProgramDir dir;
        test::MessageRecorder rec;
        MainWindow w;
        test::comeForward(w);
        QSet<QString> buttons;
        for (const QAbstractButton *b : w.findChildren<QAbstractButton *>())
            buttons.insert(b->objectName());
        QStringList missing;
        for (const themepictures::Step &step : themepictures::steps()) {
            QStringList named = step.controls;
            if (step.kind == themepictures::Step::Copy)
                named << step.source;
            for (const QString &control : std::as_const(named))
                if (!buttons.contains(control) && !notInTheWindow.contains(control) && !missing.contains(control))
                    missing << control;
        }
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("no button named ") + missing.join(QStringLiteral(", "))));
    }

    // One image up to 38 pixels wide, two halves (normal, disabled) from 39.
    void oneOrTwoImages_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("iconWidth");
        QTest::addColumn<bool>("disabledHalf");
        QTest::newRow("38 wide: one image") << 38 << 38 << false;
        QTest::newRow("40 wide: two halves") << 40 << 20 << true;
    }
    void oneOrTwoImages()
    {
        QFETCH(int, width);
        QFETCH(int, iconWidth);
        QFETCH(bool, disabledHalf);
        QToolButton b;
        QImage picture(width, 20, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        if (disabledHalf)
            for (int x = width / 2; x < width; ++x)
                for (int y = 0; y < 20; ++y)
                    picture.setPixelColor(x, y, Qt::gray);
        ThemeDresser::setPicture(&b, picture);
        QCOMPARE(b.iconSize(), QSize(iconWidth, 20));
        const QImage disabled = b.icon().pixmap(b.iconSize(), QIcon::Disabled).toImage();
        QCOMPARE(disabled.pixelColor(iconWidth / 2, 10) == QColor(Qt::gray), disabledHalf);
        QCOMPARE(b.icon().pixmap(b.iconSize()).toImage().pixelColor(iconWidth / 2, 10), QColor(Qt::red));
    }

    // The grid style of the options is written to line 22 of the theme in
    // use, so that the next load keeps it.
    void styleFollowsOptions()
    {
        test::ProgramDir dir;
        test::MessageRecorder rec;
        MainWindow w;
        test::comeForward(w);
        rec.asked.clear(); // the report of the new archive
        auto *style = w.findChild<QComboBox *>(QStringLiteral("ComboBox_Stile"));
        style->setCurrentIndex(1);
        emit style->activated(1);
        QCOMPARE(themefolder::readLines(themeDir(QStringLiteral("default/Fonts.txt"))).value(22),
                 QStringLiteral("coloratissime"));
        QVERIFY(w.refreshAll());
        QCOMPARE(w.state().gridStyle(), GridStyle::Coloratissime);
    }
};

QTEST_MAIN(TestThemePart)
#include "tst_themepart.moc"
