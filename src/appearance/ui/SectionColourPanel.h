#pragma once

#include "appearance/SectionColours.h"

#include <QWidget>
#include <array>

class QFrame;
class QToolButton;

namespace vk {

class AppState;

// The nine section-colour swatches (Panel_ShotColor ... Panel_UserColor,
// each covered by its button SpeedButton_ShotColor ...) with the buttons to
// restore the standard colours and to save or open a colour set. Every
// change is stored at once (SaveSectionColours) and announced with
// coloursStored(), after which the owner reloads the settings.
class SectionColourPanel : public QWidget {
    Q_OBJECT
public:
    SectionColourPanel(AppState &state, QWidget *parent = nullptr);

    QFrame *swatch(int index) const { return m_swatches.at(size_t(index)); }
    QToolButton *swatchButton(int index) const { return m_buttons.at(size_t(index)); }
    // The colours the swatches hold.
    SectionColours swatchColours() const { return m_shown; }
    void showColours(const SectionColours &colours);

    void chooseColour(int index);   // Panel_xxxColorClick
    void restoreStandard();         // SpeedButtonRestoreColorClick
    void saveSet();                 // SpeedButtonSalvaColoriClick
    void openSet();                 // SpeedButtonApriColoriClick

    // Folders of the colour-set dialogs.
    QString saveFolder() const;
    QString openFolder() const;

signals:
    // The colours were stored (index of the changed section, -1 for all).
    void coloursStored(int index);

private:
    void store(const SectionColours &colours, int index);

    AppState &m_state;
    SectionColours m_shown;
    std::array<QFrame *, SectionColours::Count> m_swatches{};
    std::array<QToolButton *, SectionColours::Count> m_buttons{};
};

} // namespace vk
