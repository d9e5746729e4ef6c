#include "store/gui/Attachment.h"

#include "platform/gui/Desktop.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace vk::attachment {

namespace {
QString withSlash(const QString &folder)
{
    QString f = QDir::fromNativeSeparators(folder);
    if (!f.endsWith(QLatin1Char('/')))
        f += QLatin1Char('/');
    return f;
}

// The last part of a path written with either separator.
QString fileNamePart(const QString &text)
{
    // lastIndexOf gives -1 when neither separator occurs, so mid(0) returns the whole text.
    const int cut = qMax(text.lastIndexOf(QLatin1Char('/')), text.lastIndexOf(QLatin1Char('\\')));
    return text.mid(cut + 1);
}

// "scheme:" at the start of the text, lower case; "" for a path ("C:\..."
// and "C:/..." are drive letters, not schemes).
QString schemeOf(const QString &text)
{
    // At least two characters are needed before the colon, so a single drive letter as in "C:\doc"
    // never matches and the text is treated as a path.
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]+):"));
    const QRegularExpressionMatch m = scheme.match(text);
    return m.hasMatch() ? m.captured(1).toLower() : QString();
}

// The file or folder a local path stands for: itself when it is absolute and
// exists, else the first fall-back that exists.
QString findLocal(const QString &text, const QString &programFolder)
{
    // A relative text skips this test, so it is never looked up in the current directory.
    if (QDir::isAbsolutePath(text) && QFileInfo::exists(text))
        return QDir::cleanPath(text);
    for (const QString &t : fallbackTargets(text, programFolder))
        if (QFileInfo::exists(t))
            return QDir::cleanPath(t);
    return {};
}

Target local(const QString &path)
{
    Target t;
    t.kind = Target::Kind::Local;
    t.path = path;
    t.url = QUrl::fromLocalFile(path);
    // Only local targets carry askFirst; open() does not open them and leaves the question to its
    // callers.
    t.askFirst = isProgram(path);
    return t;
}
} // namespace

QStringList folderNames() { return {QStringLiteral("allegati"), QStringLiteral("attaches")}; }

const QStringList &allowedSchemes()
{
    static const QStringList schemes = {QStringLiteral("http"),   QStringLiteral("https"),
                                        QStringLiteral("ftp"),    QStringLiteral("mailto"),
                                        QStringLiteral("tel"),    QStringLiteral("callto"),
                                        QStringLiteral("skype")};
    return schemes;
}

QString relativeText(const QString &text, const QString &programFolder)
{
    // With no program folder, nothing is stripped.
    if (programFolder.isEmpty())
        return text;
    QString out = text;
    // Example: with program folder "/opt/vo", the text "/opt/vo/allegati/a.pdf" becomes "a.pdf".
    // The backslash form "\opt\vo\allegati\" is removed as well, and every occurrence goes, not
    // only one at the start.
    const QString base = withSlash(programFolder);
    for (const QString &name : folderNames()) {
        const QString slash = base + name + QLatin1Char('/');
        QString back = slash;
        back.replace(QLatin1Char('/'), QLatin1Char('\\'));
        out.remove(slash);
        out.remove(back);
    }
    return out;
}

QStringList fallbackTargets(const QString &text, const QString &programFolder)
{
    // Example: the text "sub/a.pdf" gives allegati/sub/a.pdf, attaches/sub/a.pdf, allegati/a.pdf
    // and attaches/a.pdf below the program folder, in that order.
    const QString base = withSlash(programFolder);
    const QString name = fileNamePart(text);
    QStringList out;
    for (const QString &folder : folderNames())
        out << base + folder + QLatin1Char('/') + text;
    for (const QString &folder : folderNames())
        out << base + folder + QLatin1Char('/') + name;
    return out;
}

bool isProgram(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return false;
    static const QStringList suffixes = {
        QStringLiteral("desktop"), QStringLiteral("sh"),  QStringLiteral("run"),   QStringLiteral("bin"),
        QStringLiteral("appimage"), QStringLiteral("jar"), QStringLiteral("exe"),  QStringLiteral("com"),
        QStringLiteral("bat"),     QStringLiteral("cmd"), QStringLiteral("msi"),   QStringLiteral("scr"),
        QStringLiteral("pif"),     QStringLiteral("vbs"), QStringLiteral("js"),    QStringLiteral("ps1"),
        QStringLiteral("lnk"),     QStringLiteral("py"),  QStringLiteral("pl")};
    // Folders are never programs. A file counts as one when it has execute permission or one of
    // the listed suffixes, compared in lower case.
    return info.isExecutable() || suffixes.contains(info.suffix().toLower());
}

Target resolve(const QString &text, const QString &programFolder)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    if (t.startsWith(QLatin1String("www."), Qt::CaseInsensitive)) {
        Target a;
        a.kind = Target::Kind::Address;
        a.url = QUrl(QStringLiteral("http://") + t);
        return a;
    }
    const QString scheme = schemeOf(t);
    if (scheme == QLatin1String("file")) {
        // A file of this machine opens as a path; one on another host would
        // reach out to that host.
        const QUrl url(t);
        const QString host = url.host().toLower();
        if (!host.isEmpty() && host != QLatin1String("localhost")) {
            Target r;
            r.kind = Target::Kind::Refused;
            r.refused = QStringLiteral("file://") + url.host();
            return r;
        }
        const QString path = url.toLocalFile();
        // A local file URL must exist exactly as written; no fall-backs are tried for it.
        if (QFileInfo::exists(path))
            return local(path);
        Target m;
        m.kind = Target::Kind::Missing;
        return m;
    }
    if (!scheme.isEmpty()) {
        Target a;
        if (allowedSchemes().contains(scheme)) {
            a.kind = Target::Kind::Address;
            a.url = QUrl(t);
        } else {
            a.kind = Target::Kind::Refused;
            // The refused text is the scheme with its colon, for example "javascript:".
            a.refused = scheme + QLatin1Char(':');
        }
        return a;
    }
    // Plain paths, absolute or relative, end up here.
    const QString path = findLocal(t, programFolder);
    if (!path.isEmpty())
        return local(path);
    Target m;
    m.kind = Target::Kind::Missing;
    return m;
}

QString existingPath(const QString &text, const QString &programFolder)
{
    const Target t = resolve(text, programFolder);
    return t.kind == Target::Kind::Local ? t.path : QString();
}

bool open(const QString &text, const QString &programFolder)
{
    const Target t = resolve(text, programFolder);
    // None, Refused and Missing targets and programs give false without any call to the desktop.
    const bool plain = t.kind == Target::Kind::Address || (t.kind == Target::Kind::Local && !t.askFirst);
    return plain && desktop::openUrl(t.url);
}

bool open(const QString &text) { return open(text, programfolder::path()); }

QString entryCaption(const QString &text)
{
    // A colon also separates. Example: "C:\doc\" first loses its trailing backslash and then gives
    // "doc".
    auto separator = [](QChar c) { return c == QLatin1Char('\\') || c == QLatin1Char('/') || c == QLatin1Char(':'); };
    qsizetype end = text.size();
    while (end > 0 && separator(text.at(end - 1)))
        --end;
    qsizetype start = end;
    while (start > 0 && !separator(text.at(start - 1)))
        --start;
    // An empty text, or one made only of separators, gives "".
    return text.mid(start, end - start);
}

QString helpText()
{
    return QStringLiteral("ALLEGATI:\n\n"
                          "- Se si condivide Velmora Organizer in una rete locale, bisogna aggiungere gli allegati\n"
                          "   passando per \"Risorse di rete\".\n\n"
                          "- Gli allegati e-mail devono seguire alla scritta \"mailto:\" (es. mailto:mario.rossi@esempio.it).\n"
                          "   I caratteri \",\" e \";\" separano un indirizzo dal successivo. Non vanno mai lasciati spazi.\n\n"
                          "- Gli allegati web devono seguire alla scritta \"http://\" (es. http://www.esempio.it).");
}

} // namespace vk::attachment
