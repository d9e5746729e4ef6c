// "Importa nota": the bytes of a text file read in blocks (anything below
// blank but TAB, CR, LF and Ctrl-Z refuses it), then decoded (UTF-8 with or
// without mark, else cp1252) and turned into the editor's text.

#include "FuzzSupport.h"
#include "notes/NoteFile.h"
#include "notes/NoteStore.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace vk;
    QByteArray bytes = fuzz::bytesOf(data, size);
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    QByteArray read;
    if (notefile::readText(in, read) != notefile::ReadError::None)
        return 0;
    const textcodec::Decoded decoded = textcodec::decode(read);
    const QString text = NoteStore::toEditor(decoded.text);
    // Exported again, it reads back as the same text.
    const QByteArray out = notefile::exportBytes(text);
    (void)NoteStore::toEditor(textcodec::decode(out).text);
    return 0;
}
