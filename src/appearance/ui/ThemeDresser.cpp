/*
 * Applies a theme folder to a window. dress() first makes sure the theme's text files exist, then
 * rebuilds the title strip from the barra_* pictures. It then hands a ButtonTarget to
 * themepictures::apply, which swaps button pictures by objectName, and finally reads Fonts.txt and
 * pushes fonts into widgets and colours, flags and grid style into the shared AppState. Each
 * button keeps its full theme image in a dynamic property, so currentPicture can hand back both
 * frames rather than the possibly scaled icon. Result gathers the fonts in force, whether
 * Fonts.txt was read, its problem lines and the picture count.
 */
#include "appearance/ui/ThemeDresser.h"

#include "appearance/ThemeFolder.h"
#include "appearance/ThemePictures.h"
#include "appearance/ThemeWriter.h"
#include "shell/AppState.h"

#include <QAbstractButton>
#include <QDir>
#include <QHash>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

namespace vk {

namespace {

// Dynamic property holding the whole theme image given to a button. The icon keeps only the
// frames, at the displayed size, so this property is the source currentPicture prefers.
const char *const PictureProperty = "vkThemePicture";
// Largest picture a button shows: bigger theme pictures are scaled down.
constexpr int MaxIconSide = 48;

// The buttons of the window by objectName, gathered once per load.
class ButtonTarget : public themepictures::Target {
public:
    // Snapshot taken when the target is built: buttons created later are not seen. Buttons without
    // an objectName are skipped, and buttons sharing a name share one list, so all of them receive
    // the picture.
    explicit ButtonTarget(QWidget *window)
    {
        for (QAbstractButton *b : window->findChildren<QAbstractButton *>())
            if (!b->objectName().isEmpty())
                m_buttons[b->objectName()].append(b);
    }
    QImage picture(const QString &control) const override
    {
        const auto it = m_buttons.constFind(control);
        // With several buttons of one name, only the first is asked for its current picture.
        return it == m_buttons.constEnd() ? QImage() : ThemeDresser::currentPicture(it->first());
    }
    void setPicture(const QString &control, const QImage &picture) override
    {
        const auto it = m_buttons.constFind(control);
        if (it != m_buttons.constEnd())
            for (QAbstractButton *b : *it)
                ThemeDresser::setPicture(b, picture);
    }

private:
    QHash<QString, QList<QAbstractButton *>> m_buttons;
};

// findChild searches the whole widget tree and yields null when the name is absent; every caller
// checks for that.
template <typename T> T *named(QWidget *window, const char *name)
{
    return window->findChild<T *>(QString::fromLatin1(name));
}

} // namespace

const QStringList &ThemeDresser::gridNames()
{
    // Built once on first call. These are the objectNames whose font applyFonts replaces.
    static const QStringList names = {
        QStringLiteral("DBGrid_Shot"),  QStringLiteral("DBGrid_Year"),    QStringLiteral("DBGrid_Month"),
        QStringLiteral("DBGrid_Week"),  QStringLiteral("DBGrid_Today"),   QStringLiteral("DBGrid_Note"),
        QStringLiteral("DBGrid_Contact"), QStringLiteral("DBGrid_ToDo"),  QStringLiteral("DBMemoShot"),
        QStringLiteral("DBMemoYear"),   QStringLiteral("DBMemoMonth"),    QStringLiteral("DBMemoWeek"),
        QStringLiteral("DBMemoToday"),  QStringLiteral("DBMemoToDo"),     QStringLiteral("DBMemo_Contact_bottom")};
    return names;
}

QImage ThemeDresser::currentPicture(const QAbstractButton *button)
{
    const QVariant v = button->property(PictureProperty);
    if (v.isValid())
        return v.value<QImage>();
    const QIcon icon = button->icon();
    if (icon.isNull())
        return {};
    // Fallback for a button never given a theme picture: the icon rendered at the button's icon
    // size, not at any original size.
    return icon.pixmap(button->iconSize()).toImage();
}

void ThemeDresser::setPicture(QAbstractButton *button, const QImage &picture)
{
    // A null picture leaves the button's earlier picture and property untouched.
    if (picture.isNull())
        return;
    button->setProperty(PictureProperty, picture);
    // imageCount reports how many images lie side by side. Example: a 96×48 picture with count 2
    // gives w = 48; the left half becomes the normal icon and the right half the disabled one.
    const int count = themepictures::imageCount(picture);
    const int w = picture.width() / count;
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(picture.copy(0, 0, w, picture.height())), QIcon::Normal);
    if (count == 2)
        icon.addPixmap(QPixmap::fromImage(picture.copy(w, 0, w, picture.height())), QIcon::Disabled);
    button->setIcon(icon);
    QSize size(w, picture.height());
    // A button of fixed size keeps its size: the picture fits inside it.
    QSize bound(MaxIconSide, MaxIconSide);
    // Fixed-size button, where minimum equals maximum: the bound shrinks to its size less 4 px.
    // Example: a fixed 32×32 button gives a 28×28 bound, so a 48×48 picture shows at 28×28.
    // Otherwise a 64×32 picture scales to 48×24.
    if (button->minimumSize() == button->maximumSize() && !button->maximumSize().isEmpty())
        bound = bound.boundedTo(button->maximumSize() - QSize(4, 4));
    if (size.width() > bound.width() || size.height() > bound.height())
        size.scale(bound, Qt::KeepAspectRatio);
    button->setIconSize(size);
}

ThemeDresser::Result ThemeDresser::dress(const QString &themePath, const ThemeFonts &current)
{
    // Fonts start as the current values, so a theme without Fonts.txt re-applies what is already
    // in use.
    Result r;
    r.fonts = current;
    // Runs before anything reads the folder, so the text files the later steps look for are
    // present.
    themewriter::ensureTextFiles(themePath);
    dressTitleStrip(themePath);
    ButtonTarget target(m_window);
    r.pictures = themepictures::apply(themePath, target);

    const QString fontsFile = themefolder::filePath(themePath, QStringLiteral("Fonts.txt"));
    // An empty path means the theme folder holds no Fonts.txt.
    if (!fontsFile.isEmpty()) {
        r.fonts = themefonts::read(themefolder::readLines(fontsFile), current);
        r.fontsRead = true;
        for (const ThemeFonts::Problem &p : r.fonts.problems)
            r.problems.append(QStringLiteral("%1, riga %2: %3")
                                  .arg(QDir::toNativeSeparators(fontsFile))
                                  .arg(p.line + 1)
                                  .arg(colourtext::invalidMessage(p.text)));
    }
    applyFonts(r.fonts);
    return r;
}

void ThemeDresser::dressTitleStrip(const QString &themePath)
{
    // If any of the four strip controls is missing, the strip is left exactly as it was.
    QWidget *strip = named<QWidget>(m_window, "piu");
    QLabel *left = named<QLabel>(m_window, "Image_barra_sx");
    QLabel *middle = named<QLabel>(m_window, "Image_barra_mid");
    QLabel *right = named<QLabel>(m_window, "Image_barra_dx");
    if (!strip || !left || !middle || !right)
        return;
    // Clears the previous theme's pictures and flags so a new theme without a given piece does not
    // inherit it.
    for (QLabel *l : {left, middle, right}) {
        l->clear();
        l->setScaledContents(false);
        l->setProperty("picture", QVariant());
        l->setProperty("stretch", QVariant());
    }
    // Caption and clock are shown again here; barra_mid_f may hide them further down.
    for (const char *name : {"panel_credit", "Label_Orologio"})
        if (QWidget *w = named<QWidget>(m_window, name))
            w->setVisible(true);

    const QSize limit(themepictures::MaxStripWidth, themepictures::MaxStripHeight);
    // Loads one strip piece and records it in the "picture" and "stretch" properties, which the
    // theme editor reads back. The width of a non-stretched side piece is fixed to its picture.
    // Returns false, changing nothing, when the file is absent or unreadable.
    auto put = [&](QLabel *label, const char *file, bool stretch) {
        const QImage image = themepictures::load(themePath, QString::fromLatin1(file), limit, false);
        if (image.isNull())
            return false;
        const QPixmap pixmap = QPixmap::fromImage(image);
        label->setProperty("picture", pixmap);
        label->setProperty("stretch", stretch);
        label->setScaledContents(stretch);
        label->setPixmap(pixmap);
        if (label != middle && !stretch)
            label->setFixedWidth(pixmap.width());
        return true;
    };
    // Order matters because later pieces overwrite earlier ones on the same label. If both
    // barra_mid and barra_mid_s exist, the stretched one stays.
    put(middle, "barra_mid", false);
    put(right, "barra_dx", false);
    put(left, "barra_sx", false);
    put(right, "barra_dx_s", true);
    put(left, "barra_sx_s", true);
    put(middle, "barra_mid_s", true);
    // A full middle picture (barra_mid_f) takes the place of the caption and the clock.
    if (put(middle, "barra_mid_f", true))
        for (const char *name : {"panel_credit", "Label_Orologio"})
            if (QWidget *w = named<QWidget>(m_window, name))
                w->setVisible(false);
    const bool whole = put(middle, "barra_mid_x", true);
    // Visibility is set on every load, so the side pieces come back when the new theme has no
    // barra_mid_x.
    left->setVisible(!whole);
    right->setVisible(!whole);

    const QPixmap mid = middle->property("picture").value<QPixmap>();
    // Strip height: 30 when there is no middle picture or it is under 31 px tall, otherwise
    // picture height plus 4. Example: 40 px gives 44.
    strip->setFixedHeight(mid.isNull() || mid.height() < 31 ? 30 : mid.height() + 4);
}

void ThemeDresser::applyFonts(const ThemeFonts &f)
{
    using colourtext::toColor;
    // Indicator flags go straight into the shared state; colours below are stored there too and
    // are not painted here.
    m_state.ledBorder = f.ledBorder;
    m_state.ledDefaultColours = f.ledDefaultColours;
    if (QWidget *caption = named<QWidget>(m_window, "panel_credit")) {
        QFont font = caption->font();
        font.setFamily(f.titleFont);
        font.setPointSize(f.titleSize);
        font.setBold(true);
        caption->setFont(font);
        caption->adjustSize();
    }
    m_state.titleFontColor = toColor(f.titleColour);
    if (auto *tabs = named<QTabWidget>(m_window, "PageControlMenu")) {
        QFont font = tabs->tabBar()->font();
        font.setFamily(f.tabFont);
        font.setPointSize(f.tabSize);
        tabs->tabBar()->setFont(font);
    }
    m_state.tabFontColor = toColor(f.tabColour);
    for (const QString &name : gridNames()) {
        // Every widget carrying the name is changed, not only the first found.
        for (QWidget *w : m_window->findChildren<QWidget *>(name)) {
            QFont font = w->font();
            font.setFamily(f.gridFont);
            font.setPointSize(f.gridSize);
            w->setFont(font);
        }
    }
    GridTheme grid = m_state.gridTheme();
    grid.GridTextColour = toColor(f.gridTextColour);
    // The grid title colour follows the tab colour, not the title colour.
    grid.TitleFontColour = toColor(f.tabColour);
    grid.TormentColour = toColor(f.tormentColour);
    grid.AutoDeleteColour = toColor(f.autoDeleteColour);
    grid.SuspendedColour = toColor(f.suspendedColour);
    m_state.setGridColours(grid);
    // A theme that gives no style keeps the current grid style.
    if (f.style)
        m_state.setGridStyle(*f.style);
    // Emitted once after all changes, so listeners repaint against a complete set of values.
    emit m_state.gridLookChanged();
}

} // namespace vk
