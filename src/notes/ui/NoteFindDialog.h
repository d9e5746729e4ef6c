#pragma once

#include "shell/ui/Dialog.h"

class QLineEdit;

namespace vk {

// FindDialog1: the text to look for in the note, found from one character
// after the caret onwards, in any letter case. It stays open beside the
// editor (not modal) for the next search.
class NoteFindDialog : public Dialog {
    Q_OBJECT
public:
    explicit NoteFindDialog(QWidget *parent = nullptr);
    QLineEdit *findEdit() const { return m_edit; }

signals:
    void findNext(const QString &text);

private:
    QLineEdit *m_edit;
};

} // namespace vk
