#pragma once

#include <QString>

namespace vk {

// One slide-in pop-up as the reminders ask for it.
struct PopupSpec {
    static constexpr int Width = 480;
    static constexpr int DefaultHeight = 130;

    QString title;
    QString text;
    int height = DefaultHeight;
    int displaySeconds = 0;   // 0: stays until clicked
    bool alignLeft = true;

    bool operator==(const PopupSpec &o) const = default;
};

} // namespace vk
