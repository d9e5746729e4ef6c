/*
 * A non-modal find dialog with one text field and two buttons, "Trova successivo" and "Chiudi".
 * The search button is enabled only while the field has text. Both that button and Enter in the
 * field emit findNext with the field's text, and only when the text is not empty. The dialog
 * itself does no searching: whoever listens to findNext does the search.
 */
#include "notes/ui/NoteFindDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace vk {

NoteFindDialog::NoteFindDialog(QWidget *parent) : Dialog(parent)
{
    setObjectName(QStringLiteral("FindDialog1"));
    setTitle(QStringLiteral("Trova"));
    setModal(false);
    auto *row = new QWidget(body());
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(QStringLiteral("Trova:"), row);
    m_edit = new QLineEdit(row);
    m_edit->setObjectName(QStringLiteral("Edit_Trova"));
    m_edit->setMinimumWidth(240);
    label->setBuddy(m_edit);
    h->addWidget(label);
    h->addWidget(m_edit, 1);
    static_cast<QVBoxLayout *>(body()->layout())->addWidget(row);

    auto *next = addButton(QStringLiteral("Trova successivo"), QStringLiteral("find"), QStringLiteral("SpeedButtonTrovaSuccessivo"));
    auto *close = addButton(QStringLiteral("Chiudi"), QStringLiteral("close"), QStringLiteral("SpeedButtonChiudi"));
    next->setEnabled(false);
    // The button follows the text on every edit, so after the field is emptied it goes off again.
    connect(m_edit, &QLineEdit::textChanged, next, [next](const QString &t) { next->setEnabled(!t.isEmpty()); });
    // The empty check is needed because returnPressed still fires while the button is disabled.
    auto find = [this] {
        if (!m_edit->text().isEmpty())
            emit findNext(m_edit->text());
    };
    connect(next, &QToolButton::clicked, this, find);
    connect(m_edit, &QLineEdit::returnPressed, this, find);
    connect(close, &QToolButton::clicked, this, &QDialog::close);
}

} // namespace vk
