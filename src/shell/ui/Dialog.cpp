/*
 * Builds the frameless, modal frame of every dialog: a bold title panel, a body with 10-pixel
 * margins and a button panel, inside a 3-pixel border. shellState() reads colours and scale from
 * the Shell of the anchor when one is set, otherwise of the parent, with fixed defaults when there
 * is no shell. showEvent() recolours, rescales and recentres on the first show and on any later
 * show under a different dialog scale. applyScale() keeps each widget's first font, minimum and
 * maximum size and icon size as properties, so every later scaling starts from those values and
 * not from an already scaled one.
 */
#include "shell/ui/Dialog.h"

#include "shell/AppState.h"
#include "appearance/TextContrast.h"
#include "shell/ui/Shell.h"
#include "shell/ui/WindowDrag.h"
#include "platform/ui/DateEditWidth.h"
#include "platform/ui/DateTimeTyping.h"
#include "platform/ui/ToolButtons.h"
#include "platform/ui/Messages.h"
#include "platform/Regional.h"
#include "printing/gui/PrintRequests.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLayout>
#include <QProxyStyle>
#include <QRadioButton>
#include <QResizeEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

namespace vk {

Dialog::Dialog(QWidget *parent) : QDialog(parent), m_drag(new WindowDrag(this))
{
    // Without a system frame there is no title bar to drag, hence the WindowDrag helper and the
    // panels registered below.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setAutoFillBackground(true);
    DateTimeTyping::ensureInstalled();
    setModal(true);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(3, 3, 3, 3);
    outer->setSpacing(0);

    m_titlePanel = new QWidget(this);
    m_titlePanel->setObjectName(QStringLiteral("Panel_Titolo"));
    m_titlePanel->setAutoFillBackground(true);
    auto *tl = new QHBoxLayout(m_titlePanel);
    tl->setContentsMargins(8, 4, 8, 4);
    m_titleLabel = new QLabel(m_titlePanel);
    m_titleLabel->setObjectName(QStringLiteral("Label_Titolo"));
    QFont tf = m_titleLabel->font();
    tf.setBold(true);
    m_titleLabel->setFont(tf);
    tl->addWidget(m_titleLabel);
    outer->addWidget(m_titlePanel);

    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("Panel_Corpo"));
    m_body->setAutoFillBackground(true);
    auto *bl = new QVBoxLayout(m_body);
    bl->setContentsMargins(10, 10, 10, 10);
    outer->addWidget(m_body, 1);

    m_buttonPanel = new QWidget(this);
    m_buttonPanel->setObjectName(QStringLiteral("Panel_Pulsanti"));
    m_buttonPanel->setAutoFillBackground(true);
    m_buttonLayout = new QHBoxLayout(m_buttonPanel);
    m_buttonLayout->setContentsMargins(6, 4, 6, 4);
    // The stretch comes first, so buttons appended by addButton() sit at the right;
    // addHintButton() inserts before it, at the left.
    m_buttonLayout->addStretch(1);
    outer->addWidget(m_buttonPanel);

    makeDraggable(m_titlePanel);
    makeDraggable(m_titleLabel);
    makeDraggable(m_buttonPanel);
    // Painted from whatever shell the parent gives now; showEvent() paints again before the first
    // showing, when an anchor may have been set.
    applyColours();
}

void Dialog::setTitle(const QString &title)
{
    m_titleLabel->setText(title);
    setWindowTitle(title);
}

QString Dialog::title() const { return m_titleLabel->text(); }

QToolButton *Dialog::addButton(const QString &text, const QString &icon, const QString &objectName)
{
    QToolButton *b = toolButton(m_buttonPanel, objectName, icon, QString(), text);
    m_buttonLayout->addWidget(b);
    return b;
}

QToolButton *Dialog::addHintButton(const QString &message, const QString &objectName)
{
    QToolButton *b = toolButton(m_buttonPanel, objectName, QStringLiteral("hint"), QStringLiteral("Spiegazione"),
                                QString(), {0, true});
    m_buttonLayout->insertWidget(0, b);
    connect(b, &QToolButton::clicked, this, [this, message] { Messages::information(message, this); });
    return b;
}

void Dialog::printImage()
{
    // Without a shell nothing is printed; the picture is the whole dialog as it currently looks.
    if (Shell *shell = Shell::of(m_anchor ? m_anchor.data() : parentWidget()))
        shell->request(PrintPicture{grab(), title(), this});
}

void Dialog::makeDraggable(QWidget *w)
{
    m_drag->watch(w);
}

const AppState *Dialog::shellState() const
{
    // The anchor wins over the parent; being a QPointer, it reads as null once the anchor widget
    // is deleted, and the parent is used again.
    Shell *shell = Shell::of(m_anchor ? m_anchor.data() : parentWidget());
    return shell ? &shell->state() : nullptr;
}

const Regional &Dialog::regional() const
{
    const AppState *st = shellState();
    return st ? st->regional() : Regional::system();
}

void Dialog::setShellAnchor(QWidget *anchor)
{
    m_anchor = anchor;
}

void Dialog::applyColours()
{
    const AppState *st = shellState();
    // With no shell, a fixed panel colour and a text colour from readableTextColour.
    const QColor panel = st ? st->currentColor() : QColor(0xD2, 0xA6, 0xA6);
    const QColor text = st ? st->textOn(panel) : readableTextColour(panel);
    QPalette p = palette();
    p.setColor(QPalette::Window, panel);
    setPalette(p);
    for (QWidget *w : {m_titlePanel, m_buttonPanel}) {
        QPalette wp = w->palette();
        wp.setColor(QPalette::Window, panel);
        wp.setColor(QPalette::WindowText, text);
        w->setPalette(wp);
    }
    QPalette lp = m_titleLabel->palette();
    lp.setColor(QPalette::WindowText, text);
    m_titleLabel->setPalette(lp);
    QPalette bp = m_body->palette();
    // The body keeps the application's window colour, so only the border and the two panels carry
    // the section colour.
    bp.setColor(QPalette::Window, QApplication::palette().color(QPalette::Window));
    m_body->setPalette(bp);
}

void Dialog::showEvent(QShowEvent *event)
{
    const AppState *st = shellState();
    const int scale = st ? st->dialogScale() : 100;
    // m_appliedScale starts at 100, so a first show at 100 % needs m_shownOnce to be scaled at
    // all. A later show at an unchanged scale neither recolours nor recentres.
    if (!m_shownOnce || scale != m_appliedScale) {
        m_shownOnce = true;
        applyColours();
        scaleAndCentre(scale);
    }
    QDialog::showEvent(event);
}

namespace {
// Check and radio boxes drawn as large as the dialog's scale asks.
class ScaledIndicators : public QProxyStyle {
public:
    explicit ScaledIndicators(int percent) : m_percent(percent) {}
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        const int value = QProxyStyle::pixelMetric(metric, option, widget);
        switch (metric) {
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
        case PM_ExclusiveIndicatorWidth:
        case PM_ExclusiveIndicatorHeight:
            // Integer arithmetic: a 13-pixel box at 150 % becomes 1950 / 100 = 19 pixels.
            return value * m_percent / 100;
        default:
            return value;
        }
    }

private:
    int m_percent;
};

// A value of the dialog at 100 %, kept on the widget the first time it is scaled.
template <typename T> T baseValue(QWidget *w, const char *name, const T &current)
{
    // The first call stores the value it is given and returns it; every later call returns that
    // stored value, whatever the widget holds now.
    const QVariant kept = w->property(name);
    if (kept.isValid())
        return kept.value<T>();
    w->setProperty(name, QVariant::fromValue(current));
    return current;
}

int scaled(int value, int percent)
{
    // Rounds to the nearest pixel: 75 at 125 % gives (9375 + 50) / 100 = 94. A maximum of
    // QWIDGETSIZE_MAX is returned unchanged, so an unlimited maximum stays unlimited.
    return value >= QWIDGETSIZE_MAX ? value : (value * percent + 50) / 100;
}
} // namespace

void Dialog::applyScale(int percent)
{
    // Fonts: the dialog's own (its controls inherit it) and every font a
    // control set for itself with a size of its own. Which ones did is
    // told once, before the dialog's font changes: afterwards every
    // control seems to have a size of its own (the inherited one).
    QList<QWidget *> widgets = findChildren<QWidget *>();
    if (!m_ownFontsKnown) {
        m_ownFontsKnown = true;
        for (QWidget *w : widgets)
            if (w->testAttribute(Qt::WA_SetFont) && (w->font().resolveMask() & QFont::SizeResolved))
                w->setProperty("vkBaseFont", w->font());
    }
    for (QWidget *w : QList<QWidget *>{this} + widgets) {
        // Only the dialog and the controls tagged above are given a font; the rest inherit the
        // dialog's scaled font.
        if (w != this && !w->property("vkBaseFont").isValid())
            continue;
        QFont f = baseValue(w, "vkBaseFont", w->font());
        // A font set in pixels reports no point size, so its pixel size is scaled instead, never
        // below 1.
        if (f.pointSizeF() > 0)
            f.setPointSizeF(f.pointSizeF() * percent / 100.0);
        else
            f.setPixelSize(qMax(1, scaled(f.pixelSize(), percent)));
        w->setFont(f);
    }
    // Sizes a control fixed for itself, and the pictures of the buttons.
    for (QWidget *w : widgets) {
        // Every control's minimum and maximum are recorded on the first pass, including ones never
        // fixed by hand (0 and QWIDGETSIZE_MAX).
        const QSize min = baseValue(w, "vkBaseMinimum", w->minimumSize());
        const QSize max = baseValue(w, "vkBaseMaximum", w->maximumSize());
        w->setMinimumSize(scaled(min.width(), percent), scaled(min.height(), percent));
        w->setMaximumSize(scaled(max.width(), percent), scaled(max.height(), percent));
        if (auto *b = qobject_cast<QAbstractButton *>(w)) {
            const QSize icon = baseValue(b, "vkBaseIcon", b->iconSize());
            b->setIconSize(QSize(scaled(icon.width(), percent), scaled(icon.height(), percent)));
        }
    }
    // Check and radio boxes (the style they leave goes once none uses it).
    QStyle *previous = m_indicators;
    // At 100 % no proxy is made and the boxes get a null style. The new style is given to the
    // boxes before the old one is deleted, so no box still points at a deleted style; parented to
    // the dialog, the proxy also goes with it.
    m_indicators = nullptr;
    if (percent != 100) {
        m_indicators = new ScaledIndicators(percent);
        m_indicators->setParent(this);
    }
    for (QWidget *w : widgets)
        if (qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w))
            w->setStyle(m_indicators);
    delete previous;
    // Pickers as wide as their longest date in the new font.
    for (auto *edit : findChildren<QDateEdit *>())
        fitDateEditWidth(edit);
    // Updated last; showEvent() compares the next scale with this value.
    m_appliedScale = percent;
}

void Dialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    const QSize before = event->oldSize();
    // Skipped before showing (scaleAndCentre() centres on the screen then) and while maximized.
    // Growing from 400 to 500 wide moves the dialog 50 pixels left, so its centre stays put.
    if (isVisible() && before.isValid() && !isMaximized())
        move(pos() - QPoint((width() - before.width()) / 2, (height() - before.height()) / 2));
}

void Dialog::scaleAndCentre(int scale)
{
    // The base size is measured once, before the first scaling, and is at least 260 pixels wide.
    if (!m_baseSize.isValid()) {
        adjustSize();
        m_baseSize = size().expandedTo(minimumSizeHint()).expandedTo(QSize(260, 0));
    }
    applyScale(scale);
    // The layout is rebuilt so that sizeHint() below reflects the scaled fonts and sizes.
    if (layout()) {
        layout()->invalidate();
        layout()->activate();
    }
    // As wide as the scale asks, as high as the scaled controls need: no
    // empty band opens between them.
    const QSize hint = sizeHint().expandedTo(minimumSizeHint());
    // With a base of 400 × 300 at 125 %, the width is the larger of the hint and 500 and the
    // height is the hint alone; at 100 % the height is at least 300.
    resize(qMax(hint.width(), m_baseSize.width() * scale / 100),
           scale == 100 ? qMax(hint.height(), m_baseSize.height()) : hint.height());
    // Centred on the available area of the parent's screen, or of the primary screen.
    QScreen *screen = parentWidget() && parentWidget()->screen() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect avail = screen->availableGeometry();
        move(avail.center() - QPoint(width() / 2, height() / 2));
    }
}

void Dialog::mousePressEvent(QMouseEvent *event)
{
    // The border around the panels drags as well.
    if (!(WindowDrag::landsOnPanel(this, event->position().toPoint()) && m_drag->press(event)))
        QDialog::mousePressEvent(event);
}

void Dialog::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_drag->move(event))
        QDialog::mouseMoveEvent(event);
}

void Dialog::mouseReleaseEvent(QMouseEvent *event)
{
    // The helper is always released and the event always passed on, dragging or not.
    m_drag->release();
    QDialog::mouseReleaseEvent(event);
}

} // namespace vk
