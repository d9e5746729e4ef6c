#pragma once

#include <QTabBar>
#include <functional>

namespace vk {

// The tab strip of PageControlMenu. While owner drawing is on, each tab is
// filled with the colour of its section and its caption drawn centred on one
// line; otherwise the style draws the tabs.
class SectionTabBar : public QTabBar {
    Q_OBJECT
public:
    explicit SectionTabBar(QWidget *parent = nullptr);

    void setOwnerDraw(bool on);
    bool ownerDraw() const { return m_ownerDraw; }
    // Colour of the tab at an index, and of the captions.
    void setColourSource(std::function<QColor(int)> colourOf);
    void setTextColour(const QColor &c);

protected:
    QSize tabSizeHint(int index) const override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_ownerDraw = true;
    std::function<QColor(int)> m_colourOf;
    QColor m_text = Qt::black;
};

} // namespace vk
