/*
 * Shows reminder pop-ups as small frameless windows that slide up into the bottom right corner of
 * the screen holding the anchor window, and keeps them stacked as they come and go. SlidePopup
 * owns the list of windows oldest first; places() turns that list into one position per window,
 * and both show() and restack() apply those positions. Each window reports a left or right click,
 * which SlidePopup passes on as its own clicked() before removing that window. A window that is
 * destroyed, closed on time or clicked triggers restack(), so the ones left close the gap.
 */
#include "reminders/ui/SlidePopup.h"

#include "platform/TextPreview.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScreen>
#include <QTimer>

namespace vk {

namespace {
constexpr int Margin = 8;        // from the screen edge and between pop-ups
constexpr int SlideMs = 350;

// Turns CR LF pairs first and lone CRs second into LF, so a pair never becomes two line breaks;
// for example "a\r\nb\r" becomes "a\nb".
QString shownLines(QString text)
{
    // Lines are ended by a carriage return; a trailing one ends the text.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    while (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}
} // namespace

QColor SlidePopupWindow::gradientTop()
{
    const quint32 v = GradientColourValue;
    // Takes red from the low byte, green from the next and blue from the third; the top byte is
    // ignored.
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

// The tool-tip, no-focus and show-without-activating settings keep a pop-up from taking focus away
// from the window in use; WA_DeleteOnClose frees it when it is closed.
SlidePopupWindow::SlidePopupWindow(const PopupSpec &spec)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                           | Qt::WindowDoesNotAcceptFocus)
    , m_spec(spec)
{
    setObjectName(QStringLiteral("MSNPopUp_AnticipoWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setCursor(Qt::PointingHandCursor);
    // The height is never below 48 pixels, whatever the spec asks for.
    setFixedSize(PopupSpec::Width, qMax(48, spec.height));
    setToolTip(QString());
}

void SlidePopupWindow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, gradientTop());
    g.setColorAt(1, Qt::white);
    p.fillRect(rect(), g);
    p.setPen(gradientTop().darker(160));
    p.drawRect(rect().adjusted(0, 0, -1, -1));

    QFont titleFont(QStringLiteral("Arial"));
    titleFont.setPixelSize(13);
    titleFont.setBold(true);
    p.setFont(titleFont);
    p.setPen(QColor(0x20, 0x20, 0x50));
    // This box spans y 8 to 41, so the text box below starts at y 47.
    const QRect titleBox(12, 8, width() - 24, 34);
    const QString title = textpreview::cut(shownLines(m_spec.title), textpreview::CellChars);
    p.drawText(titleBox, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, title);

    QFont textFont(QStringLiteral("Arial"));
    textFont.setPixelSize(12);
    p.setFont(textFont);
    p.setPen(Qt::black);
    const QRect textBox(8, titleBox.bottom() + 6, width() - 16, height() - titleBox.bottom() - 12);
    const int align = (m_spec.alignLeft ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignTop;
    // One line every 16 pixels, as the height of the pop-up counts them.
    const QStringList lines = shownLines(m_spec.text).split(QLatin1Char('\n'));
    const QFontMetrics fm(textFont);
    for (int i = 0; i < lines.size(); ++i) {
        const QRect line(textBox.left(), textBox.top() + 16 * i, textBox.width(), 16);
        if (line.bottom() > height())
            break;
        p.drawText(line, align | Qt::AlignVCenter,
                   fm.elidedText(textpreview::cut(lines.at(i), textpreview::CellChars), Qt::ElideRight, line.width()));
    }
}

void SlidePopupWindow::mouseReleaseEvent(QMouseEvent *e)
{
    // The middle button does nothing.
    if (e->button() == Qt::LeftButton || e->button() == Qt::RightButton)
        emit clicked();
}

SlidePopup::SlidePopup(QWidget *anchor, QObject *parent)
    : QObject(parent), m_anchor(anchor)
{
    setObjectName(QStringLiteral("MSNPopUp_Anticipo"));
}

SlidePopup::~SlidePopup()
{
    // The pop-ups are windows of their own: they go with the component.
    const auto all = m_windows;
    // The list is emptied before deleting, so the restack() that each destroyed window triggers
    // finds nothing to move.
    m_windows.clear();
    for (const QPointer<SlidePopupWindow> &w : all)
        delete w.data();
}

QRect SlidePopup::screenArea() const
{
    QScreen *screen = m_anchor ? m_anchor->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // Falls back to a 1024 by 768 area when neither the anchor nor the application has a screen.
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

// Pop-ups stack upwards from the bottom right corner, oldest lowest; a
// column that is full continues to its left.
QList<QPoint> SlidePopup::places() const
{
    const QRect area = screenArea();
    QList<QPoint> out;
    int x = area.right() - Margin - PopupSpec::Width + 1;
    int bottom = area.bottom() - Margin + 1;
    for (const QPointer<SlidePopupWindow> &w : m_windows) {
        const int h = w ? w->height() : 0;
        // The column starts again only if it already holds a pop-up, so a pop-up taller than the
        // screen still gets a fresh column and is pinned to the top. On a screen whose area ends
        // at y 767, the first pop-up, 100 tall, stands at y 660 and the next column bottom is 652.
        if (bottom - h < area.top() && bottom != area.bottom() - Margin + 1) {
            bottom = area.bottom() - Margin + 1;
            x -= PopupSpec::Width + Margin;
        }
        out.append(QPoint(qMax(area.left(), x), qMax(area.top(), bottom - h)));
        bottom -= h + Margin;
    }
    return out;
}

void SlidePopup::show(const PopupSpec &spec)
{
    auto *w = new SlidePopupWindow(spec);
    m_windows.append(w);
    connect(w, &SlidePopupWindow::clicked, this, [this, w] {
        emit clicked();
        remove(w);
    });
    connect(w, &QObject::destroyed, this, [this] { restack(); });
    // The new window is last in the list, so its place is the last one computed.
    const QPoint target = places().constLast();
    const QRect area = screenArea();
    w->move(target.x(), area.bottom() + 1);
    w->show();
    // The animation is a child of the window, so it goes with it; restack() finds it there and
    // moves its end point while it still runs.
    auto *slide = new QPropertyAnimation(w, "pos", w);
    slide->setDuration(SlideMs);
    slide->setStartValue(QPoint(target.x(), area.bottom() + 1));
    slide->setEndValue(target);
    slide->setEasingCurve(QEasingCurve::OutCubic);
    slide->start(QAbstractAnimation::DeleteWhenStopped);
    // A display time of zero or less leaves the pop-up up until it is clicked.
    if (spec.displaySeconds > 0) {
        // The guard covers a pop-up that was clicked or closed before the timer fires.
        QPointer<SlidePopupWindow> guard(w);
        QTimer::singleShot(spec.displaySeconds * 1000, this, [this, guard] {
            if (guard)
                remove(guard);
        });
    }
}

void SlidePopup::remove(SlidePopupWindow *w)
{
    m_windows.removeAll(QPointer<SlidePopupWindow>(w));
    w->hide();
    w->deleteLater();
    restack();
}

void SlidePopup::restack()
{
    // Drops the entries of windows that are already destroyed, so the places match the windows one
    // for one.
    m_windows.removeAll(QPointer<SlidePopupWindow>());
    const QList<QPoint> targets = places();
    for (int i = 0; i < m_windows.size(); ++i) {
        SlidePopupWindow *w = m_windows.at(i);
        if (auto *slide = w->findChild<QPropertyAnimation *>())
            slide->setEndValue(targets.at(i));
        else
            w->move(targets.at(i));
    }
}

void SlidePopup::closeAll()
{
    const auto all = m_windows;
    m_windows.clear();
    for (const QPointer<SlidePopupWindow> &w : all)
        if (w) {
            w->hide();
            w->deleteLater();
        }
}

QList<SlidePopupWindow *> SlidePopup::windows() const
{
    QList<SlidePopupWindow *> out;
    for (const QPointer<SlidePopupWindow> &w : m_windows)
        if (w)
            out.append(w);
    return out;
}

void SlidePopup::click(int index)
{
    const QList<SlidePopupWindow *> all = windows();
    // An index outside the list is ignored; a valid one goes through the same path as a real
    // click, so the pop-up is also removed.
    if (index >= 0 && index < all.size())
        emit all.at(index)->clicked();
}

} // namespace vk
