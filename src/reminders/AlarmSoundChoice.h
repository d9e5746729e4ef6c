#pragma once

#include <QString>

namespace vk {

// Which sound the alarm plays, from the stored "wavesound": the file, the
// file of the same name in the program's "alarms" folder, or the desktop's
// new-mail sound ("mailbeep").
class AlarmSoundChoice {
public:
    static QString mailBeep() { return QStringLiteral("mailbeep"); }

    AlarmSoundChoice(const QString &wavesound, const QString &programFolder);

    // The wave file to play; empty means the new-mail sound.
    QString filePath() const { return m_file; }
    bool isMailBeep() const { return m_file.isEmpty(); }

    // The sound in use is the one the user chose (or the new-mail sound by
    // choice); otherwise the new-mail sound stands in for a missing file.
    bool usable() const { return m_usable; }
    // What the options page shows, and whether in red.
    QString labelText() const;
    bool labelInRed() const { return !m_usable; }
    QString labelHint() const;

    // Where the file dialog of "Cambia" opens.
    static QString dialogFolder(const QString &wavesound, const QString &programFolder,
                                const QString &desktopFolder);

private:
    QString m_wavesound;
    QString m_file;
    bool m_usable = false;
};

} // namespace vk
