/*
 * Turns the stored alarm sound setting into a wave file to play or the new-mail sound. It tries
 * the stored path first, then the same file name inside the program's "alarms" folder. The
 * constructor records which one worked, and the label texts and the dialog folder follow from
 * that.
 */
#include "reminders/AlarmSoundChoice.h"

#include <QDir>
#include <QFileInfo>

namespace vk {

namespace {
QString alarmsFolder(const QString &programFolder)
{
    return QDir(programFolder).filePath(QStringLiteral("alarms"));
}

bool isFile(const QString &path)
{
    const QFileInfo fi(path);
    return !path.isEmpty() && fi.exists() && fi.isFile();
}

// The name part of a path written with either kind of separator.
QString namePart(const QString &path)
{
    // lastIndexOf gives -1 when there is no separator, so mid(0) keeps the whole string;
    // "C:\snd/ring.wav" cuts at the later '/' and gives "ring.wav".
    const qsizetype cut = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}
} // namespace

AlarmSoundChoice::AlarmSoundChoice(const QString &wavesound, const QString &programFolder)
    : m_wavesound(wavesound)
{
    // The new-mail sound by choice is usable with no file, so m_file stays empty and isMailBeep()
    // is true.
    if (wavesound == mailBeep()) {
        m_usable = true;
        return;
    }
    if (isFile(wavesound)) {
        m_file = wavesound;
        m_usable = true;
        return;
    }
    const QString name = namePart(wavesound);
    const QString inAlarms = QDir(alarmsFolder(programFolder)).filePath(name);
    // When neither lookup finds a file, m_usable stays false and m_file stays empty, so the
    // new-mail sound plays and the label shows in red.
    if (!name.isEmpty() && isFile(inAlarms)) {
        m_file = inAlarms;
        m_usable = true;
    }
}

QString AlarmSoundChoice::labelText() const
{
    return m_usable ? namePart(m_wavesound) : mailBeep();
}

QString AlarmSoundChoice::labelHint() const
{
    return m_usable ? QStringLiteral("Allarme in uso")
                    : QStringLiteral("Sostituto del file allarme non trovato: ") + m_wavesound;
}

QString AlarmSoundChoice::dialogFolder(const QString &wavesound, const QString &programFolder,
                                       const QString &desktopFolder)
{
    if (isFile(wavesound))
        return QFileInfo(wavesound).absolutePath();
    const QString alarms = alarmsFolder(programFolder);
    if (QFileInfo(alarms).isDir())
        return alarms;
    return desktopFolder;
}

} // namespace vk
