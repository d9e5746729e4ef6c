#pragma once

#include "shell/ui/Dialog.h"

class QCheckBox;
class QTextBrowser;
class QToolButton;

namespace vk {

// The notice shown when the work folder holds the table files of a much
// older version: this version does not read them, a separate migration
// program converts them. "Chiudi" accepts; stopShowing() tells whether
// "Non mostrare più" was ticked.
class MigrationNoticeDialog : public Dialog {
    Q_OBJECT
public:
    explicit MigrationNoticeDialog(QWidget *parent = nullptr);

    bool stopShowing() const;
    // Where "Scarica Velmora Migrator" leads.
    static QString downloadAddress();

private:
    void download();

    QTextBrowser *m_text;
    QCheckBox *m_stopInfo;
    QToolButton *m_download;
    QToolButton *m_close;
};

} // namespace vk
