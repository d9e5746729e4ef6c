#pragma once

#include <QFrame>

class QLabel;
class QToolButton;

namespace vk {

// The home-made title bar of the main window (30 pixels, "piu"): the coloured
// panel panel_credit0 with the three theme pictures, the caption, the clock
// label and the seven buttons.
class TitleBar : public QFrame {
    Q_OBJECT
public:
    explicit TitleBar(QWidget *parent = nullptr);

    QWidget *panel() const { return m_panel; }
    QLabel *caption() const { return m_caption; }
    QLabel *clock() const { return m_clock; }
    QLabel *leftPicture() const { return m_left; }
    QLabel *middlePicture() const { return m_middle; }
    QLabel *rightPicture() const { return m_right; }

    QToolButton *topButton() const { return m_top; }
    QToolButton *refreshButton() const { return m_refresh; }
    QToolButton *migrationButton() const { return m_migration; }
    QToolButton *minimizeButton() const { return m_minimize; }
    QToolButton *minimizeBarButton() const { return m_minimizeBar; }
    QToolButton *sizeButton() const { return m_size; }
    QToolButton *exitButton() const { return m_exit; }

    void setColours(const QColor &background, const QColor &text);
    // Stretches the middle picture when the bar is at least as wide as it.
    void updatePictures();

signals:
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QToolButton *makeButton(const QString &name, const QString &icon, const QString &hint);

    QWidget *m_panel;
    QLabel *m_left, *m_middle, *m_right, *m_caption, *m_clock;
    QToolButton *m_top, *m_refresh, *m_migration, *m_minimize, *m_minimizeBar, *m_size, *m_exit;
};

} // namespace vk
