#include "printing/ui/DocumentsPart.h"

#include "printing/ui/DocumentTabs.h"
#include "shell/ui/Shell.h"

#include <QGroupBox>
#include <QVBoxLayout>

namespace vk {

DocumentsPart::DocumentsPart(Shell &shell) : QObject(shell.dialogParent())
{
    setObjectName(QStringLiteral("Documenti"));
    // The tabs' place until the special menu gives them theirs.
    QGroupBox *box = shell.addOptionsBox(QStringLiteral("Documenti"), QStringLiteral("GroupBox_Documenti"), true);
    if (!box)
        return;
    auto *layout = new QVBoxLayout(box);
    m_tabs = new DocumentTabs(shell, box);
    layout->addWidget(m_tabs);
}

} // namespace vk
