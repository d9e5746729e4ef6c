/*
 * Resolves the configured alarm sound to a file and plays it without waiting. AlarmSoundChoice
 * maps the setting to a file, with the program folder as base. When that gives nothing, the
 * desktop theme's new-mail sound is used, and failing that an application beep. Wave files play
 * through a QSoundEffect and other formats through a QMediaPlayer with its own audio output; each
 * is created on first need and then reused. Each play stops the previous sound first.
 */
#include "reminders/ui/AlarmSoundPlayer.h"

#include "platform/ProgramFolder.h"
#include "reminders/AlarmSoundChoice.h"

#include <QApplication>
#include <QAudioOutput>
#include <QDir>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QSoundEffect>
#include <QStandardPaths>
#include <QUrl>

namespace vk {

AlarmSoundPlayer::AlarmSoundPlayer(QObject *parent) : QObject(parent) {}

AlarmSoundPlayer::~AlarmSoundPlayer() = default;

QString AlarmSoundPlayer::desktopMailSound()
{
    // The freedesktop sound theme: sounds/<theme>/stereo/<event>.<ext>.
    static const QStringList events{QStringLiteral("message-new-email"), QStringLiteral("message-new-instant"),
                                    QStringLiteral("message")};
    static const QStringList exts{QStringLiteral("wav"), QStringLiteral("oga"), QStringLiteral("ogg")};
    const QStringList roots = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    // Search order: the event name first, then the data roots in QStandardPaths order, then the
    // extension. A "message-new-email" file in any root therefore wins over "message-new-instant"
    // in the first root.
    for (const QString &event : events)
        for (const QString &root : roots)
            for (const QString &ext : exts) {
                const QString f = QDir(root).filePath(
                    QStringLiteral("sounds/freedesktop/stereo/%1.%2").arg(event, ext));
                if (QFileInfo(f).isFile())
                    return f;
            }
    return QString();
}

void AlarmSoundPlayer::play(const QString &wavesound)
{
    // Stopping first lets a new alarm cut the one still sounding.
    stop();
    const AlarmSoundChoice choice(wavesound, programfolder::path());
    QString file = choice.filePath();
    if (file.isEmpty())
        file = desktopMailSound();
    if (file.isEmpty()) {
        // Recorded so that lastPlayed can report that no file was found.
        m_last = QStringLiteral("beep");
        QApplication::beep();
        return;
    }
    m_last = file;
    playFile(file);
}

void AlarmSoundPlayer::playFile(const QString &path)
{
    const QUrl url = QUrl::fromLocalFile(path);
    // The match ignores case, so ".WAV" also goes to the sound effect.
    if (path.endsWith(QLatin1String(".wav"), Qt::CaseInsensitive)) {
        if (!m_effect)
            m_effect = new QSoundEffect(this);
        m_effect->setSource(url);
        m_effect->play();
        return;
    }
    if (!m_player) {
        m_player = new QMediaPlayer(this);
        // Both objects are parented to this player and live as long as it does.
        m_output = new QAudioOutput(this);
        m_player->setAudioOutput(m_output);
    }
    m_player->setSource(url);
    m_player->play();
}

void AlarmSoundPlayer::stop()
{
    if (m_effect)
        m_effect->stop();
    if (m_player)
        m_player->stop();
}

} // namespace vk
