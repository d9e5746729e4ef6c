#include "appearance/ui/BuiltinThemes.h"

#include "appearance/ThemeFonts.h"
#include "appearance/ui/ThemeDresser.h"
#include "platform/ui/Icons.h"

#include <QAbstractButton>
#include <QLinearGradient>
#include <QPainter>
#include <QWidget>

namespace vk::builtinthemes {

namespace {

const QColor ButtonFace(0xF0, 0xF0, 0xF0);
const QColor DarkGround(0x2B, 0x2B, 0x2B);
constexpr int IconSide = 24;

// A picture laid on a plain ground (bitmaps hold no transparency); the
// ground shows in the bottom-left pixel, which the loader takes as
// transparent.
QImage onGround(const QImage &picture, const QColor &ground)
{
    QImage out(picture.size(), QImage::Format_RGB32);
    out.fill(ground);
    QPainter p(&out);
    p.drawImage(0, 0, picture);
    p.end();
    out.setPixelColor(0, out.height() - 1, ground);
    return out;
}

QImage builtinIcon(const QString &icon, int side)
{
    return icons::get(icon).pixmap(side, side).toImage().convertToFormat(QImage::Format_ARGB32);
}

// A picture made to show on a dark ground: every pixel keeps its hue and
// saturation and its transparency, its lightness raised into the upper
// half (grey ones near white), so that the pictures stay as different from one another as they
// are on a light ground (a green "+" stays green; a greyed picture is what
// a disabled button shows).
QImage lightened(QImage image)
{
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            float h = 0, s = 0, l = 0;
            QColor::fromRgb(line[x]).getHslF(&h, &s, &l);
            // Grey strokes (the symbolic pictures of the title strip) turn
            // almost white, coloured ones light in their own colour.
            const float lifted = s < 0.15f ? 0.8f + l / 5 : 0.55f + l * 0.45f;
            QColor light = QColor::fromHslF(h, s, lifted).toRgb();
            line[x] = qRgba(light.red(), light.green(), light.blue(), qAlpha(line[x]));
        }
    }
    return image;
}

QImage preview(const SectionColours &colours, const QColor &strip, const QColor &ground,
               const QList<QImage> &glyphs)
{
    QImage image(200, 120, QImage::Format_RGB32);
    image.fill(ground);
    QPainter p(&image);
    p.fillRect(0, 0, 200, 22, strip);
    for (int i = 0; i < SectionColours::Count; ++i)
        p.fillRect(4 + i * 21, 28, 19, 14, colours.color(i));
    p.fillRect(4, 46, 192, 70, colours.color(4));
    int x = 10;
    for (const QImage &g : glyphs) {
        p.drawImage(x, 52, g);
        x += g.width() + 6;
    }
    p.end();
    return image;
}

QColor rgb(int r, int g, int b) { return QColor(r, g, b); }

} // namespace

themewriter::ThemeContent base(const QWidget *window)
{
    themewriter::ThemeContent c;
    c.fonts = themefonts::defaultLines();
    QList<QImage> glyphs;
    for (const themewriter::Picture &pic : themewriter::basePictures()) {
        QImage image;
        if (window)
            if (const auto *b = window->findChild<QAbstractButton *>(pic.control))
                image = ThemeDresser::currentPicture(b);
        if (image.isNull())
            image = builtinIcon(pic.icon, IconSide);
        if (glyphs.size() < 6 && pic.file.startsWith(QLatin1String("date_")))
            glyphs.append(image);
        c.pictures.emplace_back(pic.file, onGround(image, ButtonFace));
    }
    c.preview = preview(c.colours, c.colours.color(4), ButtonFace, glyphs);
    return c;
}

themewriter::ThemeContent dark()
{
    themewriter::ThemeContent c;
    QStringList fonts = themefonts::defaultLines();
    fonts[3] = QStringLiteral("clWhite");
    fonts[8] = QStringLiteral("clWhite");
    fonts[11] = QStringLiteral("DejaVu Sans");
    fonts[16] = QStringLiteral("$00FF9933");   // a blue that reads on dark rows
    fonts[22] = QStringLiteral("colorate");
    fonts[25] = QStringLiteral("$00808080");
    fonts[29] = QStringLiteral("no-default-color");
    c.fonts = fonts;
    const QColor deep[SectionColours::Count] = {rgb(110, 70, 90),  rgb(120, 100, 40), rgb(40, 100, 60),
                                                rgb(20, 80, 120),  rgb(70, 70, 110),  rgb(40, 95, 95),
                                                rgb(80, 80, 80),   rgb(115, 80, 50),  rgb(140, 75, 20)};
    for (int i = 0; i < SectionColours::Count; ++i)
        c.colours.values[size_t(i)] = colourtext::fromColor(deep[i]);

    // The title strip: a dark band stretched over the whole bar.
    QImage strip(8, 30, QImage::Format_RGB32);
    QPainter p(&strip);
    QLinearGradient band(0, 0, 0, 30);
    band.setColorAt(0, rgb(0x4A, 0x4A, 0x52));
    band.setColorAt(1, rgb(0x1E, 0x1E, 0x22));
    p.fillRect(strip.rect(), band);
    p.end();
    c.pictures.emplace_back(QStringLiteral("barra_mid_x.bmp"), strip);

    QList<QImage> glyphs;
    for (const themewriter::Picture &pic : themewriter::basePictures()) {
        const QImage light = lightened(builtinIcon(pic.icon, IconSide));
        if (glyphs.size() < 6 && pic.file.startsWith(QLatin1String("date_")))
            glyphs.append(light);
        c.pictures.emplace_back(pic.file, onGround(light, DarkGround));
    }
    c.preview = preview(c.colours, rgb(0x30, 0x30, 0x36), DarkGround, glyphs);
    return c;
}

} // namespace vk::builtinthemes
