#pragma once

#include <QWidget>

#include <vector>

class QHBoxLayout;
class QVBoxLayout;

namespace vk {

// Boxes in two columns that become one when the width does not hold both
// (the left column's boxes first, then the right's), so that a narrow
// window scrolls down, never sideways. Meant to sit in a QScrollArea that
// resizes its widget: the least width it asks is that of the widest box.
class TwoColumns : public QWidget {
    Q_OBJECT
public:
    explicit TwoColumns(QWidget *parent = nullptr);

    // Adds w at the foot of a column.
    void addWidget(QWidget *w, bool rightColumn);
    bool singleColumn() const { return m_single; }

    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;

private:
    // The least width of the widest shown box of a list.
    static int widest(const std::vector<QWidget *> &list);
    int twoColumnWidth() const;
    void arrange(bool single);

    std::vector<QWidget *> m_left, m_right;
    QHBoxLayout *m_columns;
    QVBoxLayout *m_leftColumn;
    QVBoxLayout *m_rightColumn;
    bool m_single = false;
};

} // namespace vk
