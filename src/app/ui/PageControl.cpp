/*
 * Builds the tab control of the window sections and keeps its look in line with the application
 * state. The constructor installs a SectionTabBar that asks the state for each tab's colour.
 * build() then makes one page per section in tab order: a coloured frame that drags the window,
 * with the section inside it. refreshColours() repaints the frames from the state.
 * applyTabVisibility() and applyHideTips() act on the pages that build() made, so build() has to
 * run first.
 */
#include "app/ui/PageControl.h"

#include "app/ui/SectionTabBar.h"
#include "shell/AppState.h"
#include "shell/ui/FocusHighlight.h"
#include "shell/ui/Section.h"
#include "shell/ui/WindowDrag.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace vk {

namespace {
// The page of a section whose part has not been plugged in yet.
class PlaceholderSection : public Section {
public:
    PlaceholderSection(Shell &shell, int index, QWidget *parent) : Section(shell, index, parent)
    {
        auto *l = new QVBoxLayout(this);
        auto *label = new QLabel(QStringLiteral("Questa sezione non è ancora disponibile."), this);
        label->setAlignment(Qt::AlignCenter);
        l->addWidget(label);
    }
};
} // namespace

PageControl::PageControl(AppState &state, QWidget *parent)
    : QTabWidget(parent), m_state(state), m_bar(new SectionTabBar(this))
{
    setTabBar(m_bar);
    // The bar reads each colour through m_state at paint time, so after a colour change a repaint
    // is enough; refreshColours() ends with one.
    m_bar->setColourSource([this](int i) { return m_state.sectionColor(i); });
    setObjectName(QStringLiteral("PageControlMenu"));
    setDocumentMode(true);
}

void PageControl::build(Shell &shell, const std::function<Section *(int)> &make, WindowDrag &drag,
                        FocusHighlight &fieldColours)
{
    for (int i = 0; i < SectionTotal; ++i) {
        const SectionPlace &place = sectionPlace(i);
        auto *page = new QWidget;
        page->setObjectName(QString::fromLatin1(place.tab));
        auto *pl = new QVBoxLayout(page);
        pl->setContentsMargins(0, 0, 0, 0);
        auto *frame = new QFrame(page);
        frame->setObjectName(QString::fromLatin1(place.frame));
        frame->setAutoFillBackground(true);
        // The frame is handed to the drag helper, so pressing on the coloured border moves the
        // window.
        drag.watch(frame);
        auto *fl = new QVBoxLayout(frame);
        fl->setContentsMargins(4, 4, 4, 4);
        pl->addWidget(frame);
        m_frames[size_t(i)] = frame;

        Section *s = make(i);
        // When make returns nullptr, the page still gets a section, so m_sections never holds a
        // null entry once build() has run.
        if (!s)
            s = new PlaceholderSection(shell, i, frame);
        s->setParent(frame);
        s->setAutoFillBackground(true);
        // The section is given the application's plain window colour, so only the 4-pixel frame
        // margin around it shows the section colour.
        QPalette sp = s->palette();
        sp.setColor(QPalette::Window, QApplication::palette().color(QPalette::Window));
        s->setPalette(sp);
        fl->addWidget(s);
        m_sections[size_t(i)] = s;
        for (QWidget *f : s->focusColouredFields())
            fieldColours.watch(f, i);
        addTab(page, QString::fromLatin1(place.caption));
    }
    refreshColours();
}

void PageControl::refreshColours()
{
    for (int i = 0; i < SectionTotal; ++i) {
        // Frames are null until build() runs, so a call before then changes nothing but the bar.
        if (!m_frames[size_t(i)])
            continue;
        QPalette p = m_frames[size_t(i)]->palette();
        p.setColor(QPalette::Window, m_state.sectionColor(i));
        m_frames[size_t(i)]->setPalette(p);
    }
    m_bar->update();
}

void PageControl::applyTabVisibility(bool readOnly)
{
    bool allVisible = true;
    // Only the first Settings::TabCount tabs follow the settings. The owner-drawn bar is turned on
    // only when every one of them is visible.
    for (int i = 0; i < Settings::TabCount; ++i) {
        const bool visible = m_state.settings().tabVisible[size_t(i)];
        setTabVisible(i, visible);
        allVisible = allVisible && visible;
    }
    setTabVisible(SecSetup, true);
    m_bar->setOwnerDraw(allVisible);
    // Whatever its setting says, the options tab ends up shown unless read-only mode is on.
    setTabVisible(SecSetup, !readOnly);
}

void PageControl::applyHideTips(bool hide)
{
    // Every entry is dereferenced, so this relies on build() having filled m_sections.
    for (Section *s : m_sections)
        if (QAbstractButton *b = s->hintButton())
            b->setVisible(!hide);
}

} // namespace vk
