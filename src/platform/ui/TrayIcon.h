#pragma once

#include <QIcon>
#include <QObject>
#include <QTimer>
#include <array>

class QMenu;
class QSystemTrayIcon;

namespace vk {

class Desktop;

// The organizer's icon in the notification area: five pictures (0 when
// ready, 4 while starting, all five in turn while an alarm is pending,
// 300 ms each), the hint "Velmora Organizer" and the tray menu. Where the
// desktop has no notification area, available() is false and nothing is
// shown; the window then stays visible instead of hiding in the tray.
class TrayIcon : public QObject {
    Q_OBJECT
public:
    // desktop: asked whether there is a notification area.
    explicit TrayIcon(const Desktop &desktop, QObject *parent = nullptr);
    ~TrayIcon() override;

    bool available() const;

    void setMenu(QMenu *menu);
    void setVisible(bool visible);
    bool isVisible() const { return m_visible; }

    void setPicture(int index);
    int picture() const { return m_picture; }
    QIcon pictureIcon(int index) const { return m_pictures.at(size_t(index)); }
    static constexpr int PictureCount = 5;
    static constexpr int AnimationInterval = 300;

    void startAnimation();
    void stopAnimation();
    bool isAnimating() const { return m_animation.isActive(); }

    void showMessage(const QString &title, const QString &text);

signals:
    void clicked();

private:
    void step();

    const Desktop &m_desktop;
    QSystemTrayIcon *m_icon = nullptr;
    std::array<QIcon, PictureCount> m_pictures;
    QTimer m_animation;
    int m_picture = 0;
    bool m_visible = false;
};

} // namespace vk
