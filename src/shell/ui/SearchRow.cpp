/*
 * Builds the search row: a text field, a field chooser and a clear button laid out left to right,
 * plus an optional automatic-search check box. The row holds no search logic; it turns widget
 * signals into its own: edited for any change, typed for user edits only, entered for Enter, and
 * kindChosen and clearRequested for the chooser and the button. The quiet setters change the text
 * with the field's signals blocked, so neither edited nor typed is sent.
 */
#include "shell/ui/SearchRow.h"

#include "platform/ui/Messages.h"
#include "platform/ui/ToolButtons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

namespace vk {

SearchRow::SearchRow(const Names &names, const QStringList &kinds, const Look &look, QWidget *parent)
    : QWidget(parent)
{
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(2);
    m_field = new QLineEdit(this);
    m_field->setObjectName(names.field);
    m_field->setToolTip(QStringLiteral("Testo da cercare"));
    m_field->setPlaceholderText(QStringLiteral("Cerca"));
    if (look.fieldMinWidth > 0)
        m_field->setMinimumWidth(look.fieldMinWidth);
    m_kind = new QComboBox(this);
    m_kind->setObjectName(names.kind);
    m_kind->setToolTip(QStringLiteral("Campo di ricerca"));
    m_kind->addItems(kinds);
    if (look.kindFitsItems)
        m_kind->setMinimumWidth(m_kind->sizeHint().width());
    m_clear = toolButton(this, names.clear, QStringLiteral("clear"), QStringLiteral("Cancella il testo da cercare"),
                         QString(), {look.clearIconSize, true});
    // The button starts disabled because the field starts empty; the textChanged handler keeps it
    // in step afterwards.
    m_clear->setEnabled(false);
    m_row->addWidget(m_field, look.fieldStretch);
    m_row->addWidget(m_kind);
    m_row->addWidget(m_clear);

    // textChanged fires for changes made by the program as well, so edited covers both; textEdited
    // below covers only the user's changes.
    connect(m_field, &QLineEdit::textChanged, this, [this] {
        m_clear->setEnabled(!m_field->text().isEmpty());
        emit edited();
    });
    connect(m_field, &QLineEdit::textEdited, this, &SearchRow::typed);
    connect(m_field, &QLineEdit::returnPressed, this, &SearchRow::entered);
    // Changing the chooser's index, whether by the user or by the program, also sends edited.
    connect(m_kind, &QComboBox::currentIndexChanged, this, &SearchRow::edited);
    connect(m_kind, &QComboBox::activated, this, [this] {
        m_field->setFocus();
        emit kindChosen();
    });
    connect(m_clear, &QToolButton::clicked, this, &SearchRow::clearRequested);
}

QString SearchRow::text() const { return m_field->text(); }

// An empty chooser reports -1, which is clamped to 0.
int SearchRow::kindIndex() const { return qMax(0, m_kind->currentIndex()); }

QCheckBox *SearchRow::addAutoSearch(const QString &name, bool inRow)
{
    m_autoSearch = new QCheckBox(QStringLiteral("Ricerca automatica"), this);
    m_autoSearch->setObjectName(name);
    m_autoSearch->setToolTip(QStringLiteral("Ricerca automatica"));
    m_autoSearch->setChecked(true);
    // With inRow false, the check box is created but left out of the layout, for the section to
    // place.
    if (inRow)
        m_row->insertWidget(m_row->indexOf(m_clear), m_autoSearch);
    // clicked fires only for user clicks, so the setChecked call in clearQuietly shows no message.
    connect(m_autoSearch, &QCheckBox::clicked, this, [this](bool on) {
        if (!on)
            Messages::information(QStringLiteral("Hai disattivato la ricerca automatica mentre digiti. \n"
                                                 "Per avviare la ricerca premi il tasto INVIO nella casella di ricerca."),
                                  this);
        m_field->setFocus();
    });
    return m_autoSearch;
}

bool SearchRow::searchesAsTyped() const { return !m_autoSearch || m_autoSearch->isChecked(); }

void SearchRow::setTextQuietly(const QString &text)
{
    {
        // Blocking also stops textChanged, which is why the clear button is set by hand once the
        // blocker ends with the inner block.
        const QSignalBlocker block(m_field);
        m_field->setText(text);
    }
    m_clear->setEnabled(!text.isEmpty());
}

void SearchRow::clearQuietly()
{
    setTextQuietly(QString());
    if (m_autoSearch)
        m_autoSearch->setChecked(true);
}

} // namespace vk
