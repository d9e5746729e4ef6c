#pragma once

#include <QLabel>

namespace vk {

// A one-line label whose text never sets its size: a long text is drawn
// cut with "…" at the end, so the label keeps the place its layout gives
// it and the controls beside it stay where they are whatever it shows.
// Whoever sets a text that may be cut sets it as the tool tip too.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The text as drawn in the current width.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace vk
