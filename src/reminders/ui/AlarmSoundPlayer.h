#pragma once

#include <QObject>
#include <QString>

class QSoundEffect;
class QMediaPlayer;
class QAudioOutput;

namespace vk {

// Plays the alarm sound without waiting: the chosen wave file, the file of
// the same name in the program's "alarms" folder, or the desktop's new-mail
// sound (a plain beep when the desktop has none). A new sound cuts the one
// still playing. Without an audio device nothing is heard and nothing is
// reported: the alarm still shows.
class AlarmSoundPlayer : public QObject {
    Q_OBJECT
public:
    explicit AlarmSoundPlayer(QObject *parent = nullptr);
    ~AlarmSoundPlayer() override;

    // wavesound: a file path or "mailbeep".
    void play(const QString &wavesound);
    void stop();

    // What the last play() chose: a file, or "beep".
    QString lastPlayed() const { return m_last; }
    // The new-mail sound of the desktop's sound theme; empty when none.
    static QString desktopMailSound();

private:
    void playFile(const QString &path);

    QSoundEffect *m_effect = nullptr;
    QMediaPlayer *m_player = nullptr;
    QAudioOutput *m_output = nullptr;
    QString m_last;
};

} // namespace vk
