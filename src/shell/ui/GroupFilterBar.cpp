/*
 * Builds a section's group filter row: a caption, an editable combo of the section's group names,
 * and add, remove and clear buttons named from GroupFieldNames. Typing emits filterChanged.
 * Picking from the list or emptying the field stores the group in the settings for the section.
 * The add, remove and clear buttons first ask the optional m_before callback; add and remove then
 * act on the archive through guarded(), refill the list with fill() and set the new text through
 * setTextAndHandle(). m_quiet keeps edited() silent while the code itself changes the combo.
 */
#include "shell/ui/GroupFilterBar.h"

#include "platform/ui/ToolButtons.h"
#include "platform/ui/Messages.h"
#include "shell/AppState.h"
#include "shell/ui/ErrorBoundary.h"
#include "store/Groups.h"
#include "store/Settings.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <algorithm>

namespace vk {

namespace {
// Below this width a filled field takes the caption's place.
constexpr int NarrowWidth = 220;
} // namespace

GroupFilterBar::GroupFilterBar(AppState &state, const GroupFieldNames &names, QWidget *parent)
    : QWidget(parent), m_state(state), m_names(names)
{
    auto *h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(2);
    m_label = new QLabel(QStringLiteral("Gruppo"), this);
    m_label->setObjectName(names.label);
    m_combo = new QComboBox(this);
    m_combo->setObjectName(names.combo);
    m_combo->setEditable(true);
    // Typed text filters but is never added as an item; groups reach the list only through fill().
    m_combo->setInsertPolicy(QComboBox::NoInsert);
    m_combo->setMaxVisibleItems(9);
    m_combo->lineEdit()->setMaxLength(50);
    m_combo->setToolTip(QStringLiteral("Filtra per gruppo"));
    m_combo->setMinimumWidth(60);
    m_combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    const ToolButtonLook small{16, true};
    m_add = toolButton(this, names.addButton, QStringLiteral("add"), QStringLiteral("Aggiungi gruppo"), QString(), small);
    m_remove = toolButton(this, names.removeButton, QStringLiteral("remove"), QStringLiteral("Rimuovi gruppo"), QString(),
                          small);
    m_clear = toolButton(this, names.clearButton, QStringLiteral("clear"), names.clearHint, QString(), small);
    m_clear->setEnabled(false);
    h->addWidget(m_label);
    h->addWidget(m_combo, 1);
    h->addWidget(m_add);
    h->addWidget(m_remove);
    h->addWidget(m_clear);

    connect(m_combo, &QComboBox::editTextChanged, this, &GroupFilterBar::edited);
    connect(m_combo, &QComboBox::activated, this, &GroupFilterBar::picked);
    connect(m_add, &QToolButton::clicked, this, &GroupFilterBar::addGroup);
    connect(m_remove, &QToolButton::clicked, this, &GroupFilterBar::removeGroup);
    connect(m_clear, &QToolButton::clicked, this, &GroupFilterBar::clearGroup);
}

QString GroupFilterBar::text() const { return m_combo->currentText(); }

QStringList GroupFilterBar::items() const
{
    QStringList out;
    for (int i = 0; i < m_combo->count(); ++i)
        out << m_combo->itemText(i);
    return out;
}

// With no callback set, every action may go ahead.
bool GroupFilterBar::before() { return !m_before || m_before(); }

void GroupFilterBar::fill()
{
    Database *db = m_state.database();
    // With no archive open, the list is left as it was.
    if (!db)
        return;
    QStringList names;
    // If reading fails, the error is shown and names stays empty, so the list below is emptied.
    guarded(this, [&] { names = groups::names(*db, m_names.section); });
    // The group of empty name (first of every seed list) is no choice.
    names.removeAll(QString());
    names.removeDuplicates();
    // Case does not affect the order: "alfa", "Beta" and "gamma" keep that order.
    std::sort(names.begin(), names.end(),
              [](const QString &a, const QString &b) { return QString::localeAwareCompare(a.toLower(), b.toLower()) < 0; });
    const QString keep = m_combo->currentText();
    // Clearing and refilling change the edit text; the quiet flag keeps edited() from announcing
    // or storing that, and the text typed before is put back.
    m_quiet = true;
    m_combo->clear();
    m_combo->addItems(names);
    m_combo->setEditText(keep);
    m_quiet = false;
    // Remove is enabled whenever the list has names, whether or not the current text is one of
    // them.
    m_remove->setEnabled(!names.isEmpty());
}

void GroupFilterBar::setTextQuietly(const QString &text)
{
    m_quiet = true;
    m_combo->setEditText(text);
    m_quiet = false;
    // The clear button and caption follow the new text even though no filterChanged is emitted.
    m_clear->setEnabled(!text.isEmpty());
    updateLayout();
}

void GroupFilterBar::edited(const QString &text)
{
    if (m_quiet)
        return;
    // Typing a filter asks nothing (a question would take the next key);
    // the section decides what the new list means for its open work.
    m_clear->setEnabled(!text.isEmpty());
    updateLayout();
    emit filterChanged(text);
    // The emptied field is remembered, as a pick from the list is.
    if (text.isEmpty())
        remember(text);
}

void GroupFilterBar::picked()
{
    remember(m_combo->currentText());
}

void GroupFilterBar::remember(const QString &text)
{
    if (!m_state.database())
        return;
    // The setting is kept under the section code as a character.
    guarded(this, [&] { m_state.settingsStore().writeMemGroup(QChar::fromLatin1(m_names.section), text); });
}

void GroupFilterBar::setTextAndHandle(const QString &text)
{
    // Setting the same text again would change nothing in the edit and would not reach edited(),
    // so the filter is announced here directly.
    if (m_combo->currentText() == text) {
        m_clear->setEnabled(!text.isEmpty());
        emit filterChanged(text);
        return;
    }
    m_combo->setEditText(text); // the change handling runs through edited()
}

void GroupFilterBar::addGroup()
{
    if (!before())
        return;
    const QString name = m_combo->currentText();
    // A refusal returns before the archive is touched.
    if (!Messages::question(QStringLiteral("Aggiungere il gruppo \"%1\"?").arg(name), this))
        return;
    // On an archive error the list and text stay as they were.
    if (!guarded(this, [&] { groups::addGroupIfMissing(*m_state.database(), m_names.section, name); }))
        return;
    fill();
    // The new group becomes the filter at once.
    setTextAndHandle(name);
}

void GroupFilterBar::removeGroup()
{
    if (!before())
        return;
    const QString name = m_combo->currentText();
    if (!Messages::question(QStringLiteral("Eliminare il gruppo \"%1\"?").arg(name), this))
        return;
    if (!guarded(this, [&] { groups::removeGroup(*m_state.database(), m_names.section, name); }))
        return;
    fill();
    // Emptying a non-empty field goes through edited(), which also stores the empty group.
    setTextAndHandle(QString());
}

void GroupFilterBar::clearGroup()
{
    if (!before())
        return;
    setTextAndHandle(QString());
    m_clear->setEnabled(false);
    // Written here as well, so a field that was already empty is stored too.
    remember(QString());
}

void GroupFilterBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateLayout();
}

void GroupFilterBar::updateLayout()
{
    // In a narrow panel a filled field takes the caption's room; the text
    // and its selection stay as they were.
    m_label->setVisible(m_combo->currentText().isEmpty() || width() >= NarrowWidth);
}

} // namespace vk
