#pragma once

#include <QLayout>
#include <QList>

namespace vk {

// Lays its items out left to right in their preferred sizes and goes on in
// a new row when the width is used up, so that a bar of buttons in a narrow
// window takes two rows instead of being cut or widening the window. Hidden
// widgets take no room.
class FlowLayout : public QLayout {
public:
    explicit FlowLayout(QWidget *parent = nullptr, int spacing = 0);
    ~FlowLayout() override;

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;

    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;      // everything in one row
    QSize minimumSize() const override;   // the widest item
    void setGeometry(const QRect &rect) override;

private:
    // Places the items in rect (or only measures, when place is false);
    // returns the height used.
    int flow(const QRect &rect, bool place) const;

    QList<QLayoutItem *> m_items;
    int m_gap;
};

} // namespace vk
