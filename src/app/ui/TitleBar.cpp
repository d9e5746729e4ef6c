/*
 * Builds a 30-pixel title bar: a panel filling the frame carries the colours, and its row holds
 * three buttons, three picture labels with the middle one taking the spare width, and four more
 * buttons. The caption and the clock are children of the panel but stay out of its layout;
 * updatePictures() places them by hand after each resize and raises them over the pictures.
 * setColours() paints the panel and chooses the text colour through readableTextColour(). A left
 * double-click emits doubleClicked().
 */
#include "app/ui/TitleBar.h"

#include "appearance/TextContrast.h"
#include "platform/ui/ToolButtons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>

namespace vk {

TitleBar::TitleBar(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("piu"));
    setFixedHeight(30);
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("panel_credit0"));
    // Without auto-fill the Window colour set by setColours() would not be painted.
    m_panel->setAutoFillBackground(true);
    outer->addWidget(m_panel);

    auto *row = new QHBoxLayout(m_panel);
    row->setContentsMargins(2, 0, 2, 0);
    row->setSpacing(1);

    m_top = makeButton(QStringLiteral("SpeedButtonTOP"), QStringLiteral("pin"), QStringLiteral("Sempre in primo piano"));
    // Checkable, so the pin button holds an on or off state.
    m_top->setCheckable(true);
    m_refresh = makeButton(QStringLiteral("SpeedButtonAggiornaTutto"), QStringLiteral("refresh"), QStringLiteral("Aggiorna tutto"));
    m_migration = makeButton(QStringLiteral("SpeedButtonMigrationInfo"), QStringLiteral("message"), QStringLiteral("Messaggio dalla regia"));
    // Starts hidden; showing it is left to the code that uses migrationButton().
    m_migration->hide();
    row->addWidget(m_top);
    row->addWidget(m_refresh);
    row->addWidget(m_migration);

    m_left = new QLabel(m_panel);
    m_left->setObjectName(QStringLiteral("Image_barra_sx"));
    // Both side pictures are fixed at 150 pixels; the middle one gets stretch factor 1 and takes
    // the rest.
    m_left->setFixedWidth(150);
    m_middle = new QLabel(m_panel);
    m_middle->setObjectName(QStringLiteral("Image_barra_mid"));
    m_middle->setMinimumWidth(10);
    m_middle->setAlignment(Qt::AlignCenter);
    m_right = new QLabel(m_panel);
    m_right->setObjectName(QStringLiteral("Image_barra_dx"));
    m_right->setFixedWidth(150);
    row->addWidget(m_left);
    row->addWidget(m_middle, 1);
    row->addWidget(m_right);

    // The caption and the clock sit over the pictures.
    m_caption = new QLabel(QStringLiteral("Velmora Organizer"), m_panel);
    m_caption->setObjectName(QStringLiteral("panel_credit"));
    QFont f = m_caption->font();
    f.setBold(true);
    m_caption->setFont(f);
    // Transparent to the mouse, so clicks go to what lies beneath the label.
    m_caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_clock = new QLabel(m_panel);
    m_clock->setObjectName(QStringLiteral("Label_Orologio"));
    m_clock->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_minimize = makeButton(QStringLiteral("SpeedButton_MINIMIZE"), QStringLiteral("tray"), QStringLiteral("Minimizza vicino l'orologio"));
    m_minimizeBar = makeButton(QStringLiteral("SpeedButton_minimize_bar"), QStringLiteral("minimize"), QStringLiteral("Minimizza"));
    m_size = makeButton(QStringLiteral("SpeedButtonWinSize"), QStringLiteral("maximize"), QStringLiteral("Massimizza/Ripristina"));
    m_exit = makeButton(QStringLiteral("SpeedButtonEXIT"), QStringLiteral("close"), QStringLiteral("Non ci provare!"));
    for (QToolButton *b : {m_minimize, m_minimizeBar, m_size, m_exit})
        row->addWidget(b);
}

QToolButton *TitleBar::makeButton(const QString &name, const QString &icon, const QString &hint)
{
    QToolButton *b = toolButton(m_panel, name, icon, hint, QString(), {16, true});
    // NoFocus keeps a click on the bar from taking keyboard focus away from the page.
    b->setFixedSize(26, 24);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

void TitleBar::setColours(const QColor &background, const QColor &preferredText)
{
    // The text colour may differ from preferredText when that would not read well on the
    // background.
    const QColor text = readableTextColour(background, preferredText);
    QPalette p = m_panel->palette();
    p.setColor(QPalette::Window, background);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::ButtonText, text);
    m_panel->setPalette(p);
    // The caption and the clock get the text colour on their own palettes as well.
    for (QLabel *l : {m_caption, m_clock}) {
        QPalette lp = l->palette();
        lp.setColor(QPalette::WindowText, text);
        l->setPalette(lp);
    }
}

void TitleBar::updatePictures()
{
    // Caption centred in the bar, clock just right of the middle picture's left edge.
    m_caption->adjustSize();
    // Example: a panel 800 wide with a caption 140 wide puts the caption at x = 330.
    m_caption->move((m_panel->width() - m_caption->width()) / 2, (m_panel->height() - m_caption->height()) / 2);
    m_clock->adjustSize();
    // Eight pixels left of the right picture: with its left edge at 650 and a clock 50 wide, the
    // clock goes to x = 592.
    m_clock->move(m_right->geometry().left() - m_clock->width() - 8, (m_panel->height() - m_clock->height()) / 2);
    m_caption->raise();
    m_clock->raise();
    // The picture is read from the middle label's dynamic "picture" property; when it is null, the
    // caption and clock are still placed, but the pixmap is left as it is.
    const QPixmap mid = m_middle->property("picture").value<QPixmap>();
    if (mid.isNull())
        return;
    // Compares the whole bar's width with the picture's: a bar 900 wide with a picture 600 wide
    // scales it to fill the label, and a narrower bar shows it at its own size.
    const bool stretch = width() >= mid.width();
    m_middle->setScaledContents(stretch);
    m_middle->setPixmap(mid);
}

void TitleBar::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
    // The base class still gets the event after the signal.
    QFrame::mouseDoubleClickEvent(event);
}

void TitleBar::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // Runs after the base handling on every resize, so the caption stays centred and the clock
    // keeps its place.
    updatePictures();
}

} // namespace vk
