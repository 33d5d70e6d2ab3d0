// The escape-sequence handler on process output cut into chunks at every
// 0xff byte: whatever the cut, the pieces must give the same text in the same
// formats as the output handed over whole.

#include "fuzzapplication.h"

#include <utils/ansiescapecodehandler.h>

#include <QByteArray>
#include <QVector>

#include <cstdint>
#include <cstdlib>
#include <utility>

using namespace Utils;

namespace {

using Run = QVector<std::pair<QString, QTextCharFormat>>;

// Every byte, zero bytes included (the QByteArray overload stops at one).
QString latin1(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.constData(), bytes.size());
}

void append(Run *run, const QList<FormattedPiece> &pieces)
{
    for (const FormattedPiece &piece : pieces) {
        if (piece.text.isEmpty())
            continue;
        if (!run->isEmpty() && run->last().second == piece.format)
            run->last().first += piece.text;
        else
            run->append({piece.text, piece.format});
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 1 << 16)
        return 0;
    FuzzSupport::ensureApplication();
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    const QList<QByteArray> chunks = bytes.split('\xff');

    QTextCharFormat base;
    base.setForeground(QColor(1, 1, 1));
    base.setBackground(QColor(254, 254, 254));

    AnsiEscapeCodeHandler whole;
    Run wholeRun;
    append(&wholeRun, whole.parseText(FormattedPiece(latin1(chunks.join()), base)));

    AnsiEscapeCodeHandler cut;
    Run cutRun;
    for (const QByteArray &chunk : chunks)
        append(&cutRun, cut.parseText(FormattedPiece(latin1(chunk), base)));

    if (wholeRun != cutRun)
        std::abort();
    whole.closeFormatScope();
    append(&wholeRun, whole.parseText(FormattedPiece(QStringLiteral("x"), base)));
    return 0;
}
