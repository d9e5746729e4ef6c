#pragma once

class QCheckBox;
class QLineEdit;

namespace vk {

// A password field of the lock: characters shown as "*" while box
// ("Maschera i caratteri") is ticked, at most 30 characters as the user
// sees them (an accented letter or an emoji is one), without a context
// menu.
void makePasswordField(QLineEdit *field, QCheckBox *maskBox);

} // namespace vk
