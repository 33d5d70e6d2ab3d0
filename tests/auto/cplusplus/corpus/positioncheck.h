#pragma once

// Checks that a translation unit's tokens point back at their spellings: a
// token that kept its place in a file has, at the line and column the unit
// answers for it, its own bytes. Columns count UTF-16 units, except for the
// tokens of macro arguments, whose columns the expansion markers give in
// bytes. Tokens made by an expansion have no place and are not checked, nor
// are tokens whose line has malformed UTF-8 before them (their UTF-16 column
// has no single meaning).

#include <cplusplus/control.h>
#include <cplusplus/literals.h>
#include <cplusplus/token.h>
#include <cplusplus/translationunit.h>

#include <QByteArray>
#include <QHash>
#include <QTextCodec>

#include <functional>
#include <vector>

namespace CorpusSupport {

class PositionCheck
{
public:
    // Answers the bytes of the file of that name, or a null array.
    using FileReader = std::function<QByteArray(const QByteArray &name)>;

    // The unit's text must be the one it was tokenized from. Answers the
    // first few mismatches as lines of text, empty when there are none.
    static QByteArray check(const CPlusPlus::TranslationUnit &unit, const FileReader &readFile,
                            int *checkedCount = nullptr)
    {
        PositionCheck checker(readFile);
        QByteArray faults;
        int mismatches = 0;
        int checked = 0;
        const QByteArray text = QByteArray::fromRawData(
            unit.sourceBegin(), int(unit.sourceEnd() - unit.sourceBegin()));
        for (unsigned i = 1; i < unit.tokenCount(); ++i) {
            const CPlusPlus::Token &token = unit.tokenAt(i);
            if (token.kind == CPlusPlus::T_EOF_SYMBOL || token.generatedByExpansion
                || !token.byteLength) {
                continue;
            }
            int line = 0;
            int column = 0;
            const CPlusPlus::StringLiteral *fileName = nullptr;
            unit.getTokenStartPosition(i, &line, &column, &fileName);
            const QByteArray name = fileName ? QByteArray(fileName->chars(), int(fileName->size()))
                                             : QByteArray();
            const QByteArray spelling = text.mid(int(token.byteStart), int(token.byteLength));
            const File &file = checker.file(name);
            QByteArray found;
            bool located = false;
            if (!file.text.isNull() && line >= 1 && std::size_t(line) <= file.lineStarts.size()) {
                const int lineStart = file.lineStarts[std::size_t(line - 1)];
                const int lineEnd = std::size_t(line) < file.lineStarts.size()
                                        ? file.lineStarts[std::size_t(line)]
                                        : file.text.size();
                int offset = -1;
                if (token.fromExpansion) {
                    offset = lineStart + column - 1;
                } else {
                    offset = utf16ColumnOffset(file.text, lineStart, lineEnd, column);
                    if (offset == malformed)
                        continue;
                }
                if (offset >= lineStart && offset <= lineEnd) {
                    located = true;
                    found = file.text.mid(offset, spelling.size());
                }
            }
            ++checked;
            if (located && found == spelling)
                continue;
            if (++mismatches > maxFaults)
                continue;
            faults += "token " + QByteArray::number(i) + " `" + shortened(spelling) + "' at "
                      + name + ':' + QByteArray::number(line) + ':' + QByteArray::number(column)
                      + (token.fromExpansion ? " (macro argument)" : "")
                      + (file.text.isNull() ? QByteArray(": file not read")
                         : located          ? ": there is `" + shortened(found) + '\''
                                            : QByteArray(": no such place"))
                      + '\n';
        }
        if (mismatches > maxFaults)
            faults += "... " + QByteArray::number(mismatches - maxFaults) + " more\n";
        if (checkedCount)
            *checkedCount = checked;
        return faults;
    }

private:
    enum { maxFaults = 10, malformed = -2 };

    struct File
    {
        QByteArray text;
        std::vector<int> lineStarts;
    };

    explicit PositionCheck(const FileReader &readFile) : m_readFile(readFile) {}

    const File &file(const QByteArray &name)
    {
        auto it = m_files.find(name);
        if (it == m_files.end()) {
            File file;
            file.text = m_readFile(name);
            file.lineStarts.push_back(0);
            for (int i = 0; i < file.text.size(); ++i) {
                if (file.text.at(i) == '\n')
                    file.lineStarts.push_back(i + 1);
            }
            it = m_files.insert(name, file);
        }
        return it.value();
    }

    // The byte offset of a 1-based column counted in UTF-16 units on the
    // line; `malformed` when the bytes before it are not well-formed UTF-8,
    // -1 when the line is shorter.
    static int utf16ColumnOffset(const QByteArray &text, int lineStart, int lineEnd, int column)
    {
        QTextCodec *codec = QTextCodec::codecForName("UTF-8");
        int offset = lineStart;
        int units = 1;
        while (units < column) {
            if (offset >= lineEnd)
                return -1;
            const unsigned char lead = static_cast<unsigned char>(text.at(offset));
            const int length = lead < 0x80 ? 1 : lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : 2;
            if (length > 1) {
                QTextCodec::ConverterState state(QTextCodec::ConvertInvalidToNull);
                const QString decoded = codec->toUnicode(text.constData() + offset,
                                                         qMin(length, lineEnd - offset), &state);
                if (state.invalidChars || state.remainingChars || decoded.size() != (length == 4 ? 2 : 1))
                    return malformed;
            }
            offset += length;
            units += length == 4 ? 2 : 1;
        }
        return units == column ? offset : -1;
    }

    static QByteArray shortened(const QByteArray &spelling)
    {
        QByteArray text = spelling.size() > 40 ? spelling.left(37) + "..." : spelling;
        return text.replace('\n', "\\n").replace('\r', "\\r").replace('\0', "\\0");
    }

    FileReader m_readFile;
    QHash<QByteArray, File> m_files;
};

} // namespace CorpusSupport
