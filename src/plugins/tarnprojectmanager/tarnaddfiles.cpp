#include "tarnaddfiles.h"

#include <TARN/tnlex.h>
#include <tarntools/lexer.h>
#include <utils/savefile.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tarn {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("tarn::addFiles", text);
}

bool isOnePath(const QByteArray &text)
{
    Lexer lexer;
    const QList<Token> tokens = lexer.tokens(text, QString());
    return tokens.size() == 1 && tokens.first().type == Tok_Path && tokens.first().val == text;
}

// The path as the Tarn lexer reads it back: plain when it can, quoted when
// it holds blanks; empty when no Tarn path can hold it.
QByteArray pathLiteral(const QString &path)
{
    const QByteArray plain = path.toUtf8();
    if (isOnePath(plain))
        return plain;
    const QByteArray quoted = '\'' + plain + '\'';
    if (isOnePath(quoted))
        return quoted;
    return {};
}

bool isContinuationByte(char c)
{
    return (uchar(c) & 0xC0) == 0x80;
}

// The byte offset of the character that starts at `column` characters into
// line `row` (counted from 1); the end of a shorter line.
int byteOffset(const QByteArray &data, int row, int column)
{
    int pos = data.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    for (int r = 1; r < row; ++r) {
        const int lineFeed = data.indexOf('\n', pos);
        if (lineFeed < 0)
            return data.size();
        pos = lineFeed + 1;
    }
    for (int c = 0; c < column && pos < data.size(); ++c) {
        if (data.at(pos) == '\n' || data.at(pos) == '\r')
            break;
        ++pos;
        while (pos < data.size() && isContinuationByte(data.at(pos)))
            ++pos;
    }
    return pos;
}

} // namespace

QString relativePath(const QDir &dir, const QString &file)
{
    const QFileInfo info(file);
    QString path = info.canonicalFilePath();
    // A file that is still to be written has no canonical path.
    if (path.isEmpty())
        path = QDir::cleanPath(info.absoluteFilePath());
    QString result = dir.relativeFilePath(path);
    // A name like ".hidden.cpp" needs the "./" too.
    if (!result.startsWith(QLatin1String("./")) && !result.startsWith(QLatin1String("../")))
        result.prepend(QLatin1String("./"));
    return result;
}

QList<Message> addFiles(const Product &product, const QStringList &files)
{
    if (files.isEmpty())
        return {};
    const SourceLoc loc = product.getSourcesLoc();
    const auto failure = [&loc](const QString &text) {
        return QList<Message>{{text, loc.file, loc.row, loc.col}};
    };

    QFile in(loc.file);
    if (loc.file.isEmpty() || !in.open(QIODevice::ReadOnly))
        return failure(tr("cannot open TARN file for reading"));
    QByteArray data = in.readAll();
    in.close();

    const QDir dir = QFileInfo(loc.file).absoluteDir();
    QList<QByteArray> literals;
    for (const QString &file : files) {
        const QString path = relativePath(dir, file);
        const QByteArray literal = pathLiteral(path);
        if (literal.isEmpty())
            return failure(tr("cannot write %1 as a TARN path").arg(path));
        literals.append(literal);
    }

    // The engine counts the first line's columns from 0, the others' from 1.
    const int indent = loc.row == 1 ? loc.col : qMax(loc.col - 1, 0);
    const QByteArray spaces(indent, ' ');
    const int newLinePos = data.indexOf('\n');
    const QByteArray newLine = newLinePos > 0 && data.at(newLinePos - 1) == '\r' ? "\r\n" : "\n";

    QByteArray statement = "    .sources += ";
    if (literals.size() == 1) {
        statement += literals.first();
    } else {
        statement += '[' + newLine;
        for (const QByteArray &literal : qAsConst(literals))
            statement += "        " + literal + newLine;
        statement += spaces + "    ]";
    }
    statement += newLine + spaces;
    data.insert(byteOffset(data, loc.row, indent), statement);

    // Written beside the file and renamed over it, so that a failure leaves
    // the old text in place.
    Utils::SaveFile out(loc.file);
    if (!out.open(QIODevice::WriteOnly))
        return failure(tr("cannot open TARN file for writing"));
    if (out.write(data) != data.size()) {
        out.rollback();
        return failure(tr("cannot write TARN file"));
    }
    if (!out.commit())
        return failure(tr("cannot write TARN file"));
    return {};
}

} // namespace tarn
