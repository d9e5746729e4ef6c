// A theme's text files: Fonts.txt (thirty lines of fonts, sizes, colours and
// words, completed when short) and Colors.clr (nine colours), as the theme
// loader reads them.

#include "FuzzSupport.h"
#include "appearance/ColourText.h"
#include "appearance/ThemeFolder.h"
#include "appearance/ThemeFonts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace vk;
    const QByteArray bytes = fuzz::bytesOf(data, size);
    const QStringList lines = themefolder::splitLines(bytes);
    const ThemeFonts fonts = themefonts::read(themefonts::complete(lines));
    (void)themefonts::write(fonts);
    for (const QString &line : themefolder::splitLines(bytes, 9)) {
        if (const auto colour = colourtext::fromText(line.trimmed()))
            (void)colourtext::toText(*colour);
        else
            (void)colourtext::invalidMessage(line);
    }
    return 0;
}
