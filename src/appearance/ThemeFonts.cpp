#include "appearance/ThemeFonts.h"

#include "appearance/ThemeFolder.h"

namespace vk::themefonts {

namespace {

void padTo(QStringList &lines, int count)
{
    // Appends empty lines only; a list already long enough is left as it is.
    while (lines.size() < count)
        lines.append(QString());
}

int sizeAt(const QStringList &lines, int line, int fallback)
{
    bool ok = false;
    const int v = lines.value(line).trimmed().toInt(&ok);
    // Example: " 5" trims to 5, which is below TitleMin (6), so the fallback is used; "12pt" fails
    // toInt and also gives the fallback.
    return ok && v >= TitleMin && v <= SizeMax ? v : fallback;
}

void colourAt(const QStringList &lines, int line, ColourValue &target, QList<ThemeFonts::Problem> &problems)
{
    const QString text = lines.value(line).trimmed();
    // An empty line keeps the current colour and is not a problem; only non-empty text that is no
    // colour is listed, with its 0-based line index.
    if (text.isEmpty())
        return;
    if (const auto v = colourtext::fromText(text))
        target = *v;
    else
        problems.append({line, text});
}

void fontAt(const QStringList &lines, int line, QString &target)
{
    const QString name = lines.value(line).trimmed();
    // Names are cut to 100 characters; an empty line keeps the current name.
    if (!name.isEmpty())
        target = name.left(100);
}

} // namespace

QStringList defaultLines()
{
    return {QStringLiteral("BARRA (1,2,3)"),
            QStringLiteral("Arial"),
            QStringLiteral("11"),
            QStringLiteral("clBlack"),
            QString(),
            QStringLiteral("TABS (6,7,8)"),
            QStringLiteral("Arial"),
            QStringLiteral("10"),
            QStringLiteral("clBlack"),
            QString(),
            QStringLiteral("GRIGLIE (11,12,13)"),
            QStringLiteral("MS Sans Serif"),
            QStringLiteral("10"),
            QStringLiteral("clBlack"),
            QString(),
            QStringLiteral("TORMENT (16)"),
            QStringLiteral("clBlue"),
            QString(),
            QStringLiteral("AUTODELETE (19)"),
            QStringLiteral("clRed"),
            QString(),
            QStringLiteral("COLORATE  (22)"),
            QStringLiteral("colorate"),
            QString(),
            QStringLiteral("SOSPESO (25)"),
            QStringLiteral("$004F4F4F"),
            QString(),
            QStringLiteral("LED (28)"),
            QStringLiteral("yesborder"),
            QStringLiteral("yes-default-color")};
}

QStringList complete(QStringList lines)
{
    if (lines.size() < 24) {
        padTo(lines, qMax(int(lines.size()) + 3, 26));
        lines[23] = QString();
        lines[24] = QStringLiteral("SOSPESO (25)");
        lines[25] = QStringLiteral("clGray");
    }
    if (lines.size() < 27) {
        // Example: a 24-line file pads to 29, leaving 24-25 empty and setting 26-28; after the
        // first step a short file has exactly 26 lines and gains 26-28.
        padTo(lines, qMax(int(lines.size()) + 3, 29));
        lines[26] = QString();
        lines[27] = QStringLiteral("LED (28)");
        lines[28] = QStringLiteral("yesborder");
    }
    // Any file of up to 29 lines is padded to 30 here. Files of 30 or more lines pass through
    // unchanged, extra lines included.
    if (lines.size() < 29 + 1) {
        padTo(lines, LineCount);
        if (lines[29].isEmpty())
            lines[29] = QStringLiteral("yes-default-color");
    }
    return lines;
}

ThemeFonts read(const QStringList &completed, const ThemeFonts &base)
{
    const QStringList lines = complete(completed);
    ThemeFonts f = base;
    // Cleared so that problems carried by base are not reported again.
    f.problems.clear();
    f.ledBorder = lines.value(28).trimmed() != QLatin1String("noborder");
    f.ledDefaultColours = lines.value(29).trimmed() != QLatin1String("no-default-color");
    fontAt(lines, 1, f.titleFont);
    f.titleSize = sizeAt(lines, 2, 11);
    colourAt(lines, 3, f.titleColour, f.problems);
    fontAt(lines, 6, f.tabFont);
    f.tabSize = sizeAt(lines, 7, 10);
    colourAt(lines, 8, f.tabColour, f.problems);
    fontAt(lines, 11, f.gridFont);
    f.gridSize = sizeAt(lines, 12, 9);
    colourAt(lines, 13, f.gridTextColour, f.problems);
    colourAt(lines, 16, f.tormentColour, f.problems);
    colourAt(lines, 19, f.autoDeleteColour, f.problems);
    GridStyle style;
    // An unknown word leaves style empty; write() then writes Colorate through value_or.
    if (gridStyleFromText(lines.value(22).trimmed(), &style))
        f.style = style;
    else
        f.style.reset();
    colourAt(lines, 25, f.suspendedColour, f.problems);
    return f;
}

QStringList write(const ThemeFonts &f)
{
    using colourtext::toText;
    return {QStringLiteral("BARRA (1,2,3)"),
            f.titleFont,
            QString::number(f.titleSize),
            toText(f.titleColour),
            QString(),
            QStringLiteral("TABS (6,7,8)"),
            f.tabFont,
            QString::number(f.tabSize),
            toText(f.tabColour),
            QString(),
            QStringLiteral("GRIGLIE (11,12,13)"),
            f.gridFont,
            QString::number(f.gridSize),
            toText(f.gridTextColour),
            QString(),
            QStringLiteral("TORMENT (16)"),
            toText(f.tormentColour),
            QString(),
            QStringLiteral("AUTODELETE (19)"),
            toText(f.autoDeleteColour),
            QString(),
            QStringLiteral("COLORATE (22)"),
            gridStyleText(f.style.value_or(GridStyle::Colorate)),
            QString(),
            QStringLiteral("SOSPESO (25)"),
            toText(f.suspendedColour),
            QString(),
            QStringLiteral("LED (28)"),
            f.ledBorder ? QStringLiteral("yesborder") : QStringLiteral("noborder"),
            f.ledDefaultColours ? QStringLiteral("yes-default-color") : QStringLiteral("no-default-color")};
}

bool writeStyleWord(const QString &path, GridStyle style)
{
    QStringList lines = themefolder::readLines(path);
    // When readLines gives no lines, the default content is used, so the file is rewritten in
    // full.
    lines = complete(lines.isEmpty() ? defaultLines() : lines);
    // The exact, untrimmed line is compared, so an unchanged word returns true without writing.
    if (lines.value(22) == gridStyleText(style))
        return true;
    lines[22] = gridStyleText(style);
    return themefolder::writeLines(path, lines);
}

} // namespace vk::themefonts
