#pragma once

#include "shell/ui/ShellPart.h"

#include <QObject>

class QWidget;

namespace vk {

class DocumentTabs;
class Shell;

// The text documents as a service of the organizer: it puts the document
// tabs in their box of the options tab ("Documenti").
class DocumentsPart : public QObject, public ShellPart {
    Q_OBJECT
public:
    explicit DocumentsPart(Shell &shell);

    DocumentTabs *tabs() const { return m_tabs; }

private:
    DocumentTabs *m_tabs = nullptr;
};

} // namespace vk
