#pragma once

#include "app/ui/Sections.h"

#include <QTabWidget>
#include <array>
#include <functional>

class QFrame;

namespace vk {

class AppState;
class FocusHighlight;
class Section;
class SectionTabBar;
class Shell;
class WindowDrag;

// The tab control PageControlMenu: one page per section, each section in a
// frame of its colour that also drags the window, and which tabs show.
class PageControl : public QTabWidget {
    Q_OBJECT
public:
    PageControl(AppState &state, QWidget *parent);

    SectionTabBar *bar() const { return m_bar; }
    Section *section(int index) const { return m_sections.at(size_t(index)); }
    QFrame *frame(int index) const { return m_frames.at(size_t(index)); }

    // Builds the pages in tab order; make gives the section of a page
    // (nullptr: a page telling that the section is not there yet). The
    // frames drag the window; the sections' search fields take the section
    // colour while focused.
    void build(Shell &shell, const std::function<Section *(int)> &make, WindowDrag &drag,
               FocusHighlight &fieldColours);
    void refreshColours();
    // The tabs as the settings show them (the options tab unless read-only).
    void applyTabVisibility(bool readOnly);
    // "No suggerimenti": the sections' hint buttons hide.
    void applyHideTips(bool hide);

private:
    AppState &m_state;
    SectionTabBar *m_bar;
    std::array<Section *, SectionTotal> m_sections{};
    std::array<QFrame *, SectionTotal> m_frames{};
};

} // namespace vk
