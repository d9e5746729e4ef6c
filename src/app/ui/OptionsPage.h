#pragma once

class QGroupBox;
class QSize;
class QString;

namespace vk {

class SpecialMenu;

// The options tab as the window sees it: it holds the parts' option boxes
// and the special menu, and shows the window's size. The section that is
// the options tab provides it to its shell (Shell::provide()).
class OptionsPage {
public:
    virtual ~OptionsPage() = default;
    virtual QGroupBox *addBox(const QString &title, const QString &objectName, bool rightColumn) = 0;
    virtual SpecialMenu *specialMenu() const = 0;
    // "Default" is enabled when the window is not at its default size;
    // "Fissa" names the current size.
    virtual void showWindowSize(const QSize &size, bool defaultEnabled) = 0;
};

} // namespace vk
