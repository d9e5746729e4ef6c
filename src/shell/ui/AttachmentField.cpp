/*
 * Builds a dialog's attachment row: a line edit followed by file, folder and clear tool buttons,
 * each object name ending in the given number. Every text change goes through onEdited(), whether
 * typed, set by a chooser or set by setText(). onEdited() rewrites the text with
 * attachment::relativeText against the program folder, refreshes the hint and the clear button,
 * and re-emits textChanged. The choosers start from the current attachment when
 * attachment::existingPath finds it.
 */
#include "shell/ui/AttachmentField.h"

#include "platform/DesktopLinks.h"
#include "platform/ProgramFolder.h"
#include "platform/ui/Choosers.h"
#include "platform/ui/Icons.h"
#include "store/gui/Attachment.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

namespace vk {

// The program folder is set before any widget exists, so the first onEdited() call at the end of
// the constructor already applies the relative rule against it.
AttachmentField::AttachmentField(const QString &number, QWidget *parent)
    : QWidget(parent), m_programFolder(programfolder::path())
{
    setObjectName(QStringLiteral("AttachmentField") + number);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("Edit_Allegato") + number);
    m_edit->setMaxLength(attachment::MaxLength);
    m_edit->setPlaceholderText(QStringLiteral("Allega un file, una cartella, una e-mail o un sito web"));
    row->addWidget(m_edit, 1);
    // The three buttons differ only in name, icon and hint; each is appended after the edit, so
    // the order of the calls below is their order on screen.
    auto button = [&](const char *name, const char *icon, const QString &hint) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name) + number);
        b->setIcon(icons::get(QString::fromLatin1(icon)));
        b->setToolTip(hint);
        b->setAutoRaise(true);
        row->addWidget(b);
        return b;
    };
    m_file = button("SpeedButtonAllegaFile", "attach", QStringLiteral("Allega un file"));
    m_folder = button("SpeedButtonAllegaCartella", "folder", QStringLiteral("Allega una cartella"));
    m_clear = button("SpeedButtonClearAllegato", "clear", QStringLiteral("Nessun allegato"));
    connect(m_file, &QToolButton::clicked, this, &AttachmentField::chooseFile);
    connect(m_folder, &QToolButton::clicked, this, &AttachmentField::chooseFolder);
    connect(m_clear, &QToolButton::clicked, this, &AttachmentField::clear);
    connect(m_edit, &QLineEdit::textChanged, this, &AttachmentField::onEdited);
    // Run once by hand so the clear button starts disabled and the hint matches the empty text.
    onEdited();
}

QString AttachmentField::text() const { return m_edit->text(); }

void AttachmentField::setText(const QString &text) { m_edit->setText(text); }

void AttachmentField::setProgramFolder(const QString &folder)
{
    m_programFolder = folder;
    // A new folder can change which texts count as relative, so the current text goes through the
    // rule again.
    onEdited();
}

void AttachmentField::onEdited()
{
    // The setText below fires the edit's textChanged and re-enters this slot; the flag makes that
    // inner call return at once, so the hint, the button and the signal are handled only by the
    // outer call, with the rewritten text.
    if (m_adjusting)
        return;
    const QString relative = attachment::relativeText(m_edit->text(), m_programFolder);
    if (relative != m_edit->text()) {
        m_adjusting = true;
        m_edit->setText(relative);
        m_adjusting = false;
    }
    m_edit->setToolTip(m_edit->text());
    m_clear->setEnabled(!m_edit->text().isEmpty());
    emit textChanged(m_edit->text());
}

// An empty or unfound attachment, or one whose folder is gone, starts the chooser on the desktop
// or the home folder.
void AttachmentField::chooseFile()
{
    const QString current = attachment::existingPath(text(), m_programFolder);
    QString start = QFileInfo(current).absolutePath();
    if (current.isEmpty() || !QFileInfo(start).isDir())
        start = desktoplinks::desktopOrHome();
    const QString chosen = Choosers::openFile(QStringLiteral("Allega file"), start, QString(), this);
    // The native-separator path then passes through onEdited(), which may make it relative.
    if (!chosen.isEmpty())
        setText(QDir::toNativeSeparators(chosen));
}

void AttachmentField::chooseFolder()
{
    const QString current = attachment::existingPath(text(), m_programFolder);
    // Unlike the file chooser, this one starts at the attachment itself, and only when it is a
    // folder; otherwise it starts in the home folder.
    const QString start = !current.isEmpty() && QFileInfo(current).isDir() ? current : QDir::homePath();
    const QString chosen = Choosers::folder(QStringLiteral("Allega cartella"), start, this);
    if (!chosen.isEmpty())
        setText(QDir::toNativeSeparators(chosen));
}

void AttachmentField::clear() { m_edit->clear(); }

} // namespace vk
