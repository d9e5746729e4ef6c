#include "appearance/GridTheme.h"

namespace vk {

namespace {
const char *const StyleWords[] = {"colorate", "coloratissime", "indicatori"};
}

bool gridStyleFromText(const QString &text, GridStyle *style)
{
    for (int i = 0; i < 3; ++i) {
        if (text == QLatin1String(StyleWords[i])) {
            *style = GridStyle(i);
            return true;
        }
    }
    return false;
}

QString gridStyleText(GridStyle style)
{
    return QString::fromLatin1(StyleWords[int(style)]);
}

GridTheme &GridTheme::current()
{
    static GridTheme theme;
    return theme;
}

QColor towardsWhite(const QColor &colour, int percent)
{
    auto channel = [percent](int v) { return v + percent * (255 - v) / 100; };
    return QColor(channel(colour.red()), channel(colour.green()), channel(colour.blue()));
}

} // namespace vk
