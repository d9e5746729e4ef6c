#pragma once

#include <QFont>
#include <QStringList>
#include <functional>

class QPageLayout;
class QPagedPaintDevice;

namespace vk {

// Prints text as a text device does: every line of it as one printed line
// in the given font, top to bottom, a new page when the page is full. A
// line wider than the page goes on over as many printed lines as it needs
// (nothing is cut off at the right edge). Returns the number of pages, 0
// when the device cannot be painted on.
int paintLines(QPagedPaintDevice &device, const QStringList &lines, const QFont &font);

// A PDF file written whole or not at all: paint draws its pages on the
// writer (600 dpi, in layout). False with the reason in error; the reason
// is empty when paint gave up (stopped by the user).
bool writePdfFile(const QString &path, const QPageLayout &layout, const QString &title, QString *error,
                  const std::function<bool(QPagedPaintDevice &)> &paint);

// The lines into a PDF file (A4 portrait, 10 mm margins), whole or not at
// all; false with the reason in error.
bool writeLinesPdf(const QString &path, const QStringList &lines, const QFont &font, QString *error = nullptr);

} // namespace vk
