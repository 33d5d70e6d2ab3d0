#pragma once

#include <cplusplus/document.h>
#include <cplusplus/overview.h>
#include <cplusplus/scope.h>
#include <cplusplus/snapshot.h>
#include <cplusplus/symbol.h>
#include <cplusplus/symbols.h>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

namespace TestLib {

// C++ text checked through the real front end: preprocessed against the
// snapshot made of the extra files, parsed and bound. Each marker ("@" by
// default) in the main text is removed and records a position there.
//
//   CppSnippet s("namespace N { int x; }\nvoid f() { @ }", {{"a.h", "struct A {};"}});
//   s.scope()  // f's body
//
// The extra files are checked in the given order, each against those before
// it, so a header's includes and macros must come earlier in the list; an
// `#include "a.h"` resolves to the extra file named "a.h".
class CppSnippet
{
public:
    struct File
    {
        QString name;
        QByteArray text;
    };

    struct Position
    {
        int line = 0;   // from 1
        int column = 0; // from 1, in UTF-16 units
        int offset = -1; // in the text without markers
    };

    explicit CppSnippet(const QByteArray &markedText, const QList<File> &files = {},
                        const QString &fileName = QStringLiteral("main.cpp"),
                        char marker = '@',
                        CPlusPlus::Document::CheckMode mode = CPlusPlus::Document::CheckWithBodies)
    {
        for (const File &file : files)
            m_snapshot.insert(checked(file.text, file.name, mode));
        QByteArray text = markedText;
        for (int at = text.indexOf(marker); at >= 0; at = text.indexOf(marker, at)) {
            text.remove(at, 1);
            m_positions.append(positionOf(text, at));
        }
        m_source = text;
        m_document = checked(text, fileName, mode);
        m_snapshot.insert(m_document);
    }

    CPlusPlus::Document::Ptr document() const { return m_document; }
    CPlusPlus::Document::Ptr document(const QString &fileName) const
    {
        return m_snapshot.document(fileName);
    }
    CPlusPlus::Snapshot snapshot() const { return m_snapshot; }
    // The main text without its markers.
    QByteArray source() const { return m_source; }

    int markerCount() const { return m_positions.size(); }
    Position position(int marker = 0) const { return m_positions.value(marker); }
    int line(int marker = 0) const { return position(marker).line; }
    int column(int marker = 0) const { return position(marker).column; }

    // The innermost scope at the marker; the global namespace without one.
    CPlusPlus::Scope *scope(int marker = 0) const
    {
        const Position at = position(marker);
        if (at.line == 0)
            return m_document->globalNamespace();
        return m_document->scopeAt(at.line, at.column);
    }
    CPlusPlus::Symbol *lastVisibleSymbol(int marker = 0) const
    {
        const Position at = position(marker);
        return m_document->lastVisibleSymbolAt(at.line, at.column);
    }

    // The first symbol, depth first in member order, whose unqualified name
    // prints as the given text; with a marker, only one on the marker's line.
    CPlusPlus::Symbol *symbol(const QString &name, int marker = -1) const
    {
        const int line = marker >= 0 ? position(marker).line : 0;
        return find(m_document->globalNamespace(), name, line);
    }

    // Error and warning texts, for a failing test to show.
    QStringList diagnostics() const
    {
        QStringList texts;
        for (auto it = m_snapshot.begin(); it != m_snapshot.end(); ++it) {
            for (const CPlusPlus::Document::DiagnosticMessage &m : it.value()->diagnosticMessages()) {
                texts.append(QStringLiteral("%1:%2:%3: %4")
                                 .arg(m.fileName()).arg(m.line()).arg(m.column()).arg(m.text()));
            }
        }
        return texts;
    }

private:
    CPlusPlus::Document::Ptr checked(const QByteArray &text, const QString &fileName,
                                     CPlusPlus::Document::CheckMode mode) const
    {
        const CPlusPlus::Document::Ptr document = m_snapshot.preprocessedDocument(text, fileName);
        document->check(mode);
        return document;
    }

    static CPlusPlus::Symbol *find(CPlusPlus::Scope *scope, const QString &name, int line)
    {
        if (!scope)
            return nullptr;
        for (int i = 0; i < scope->memberCount(); ++i) {
            CPlusPlus::Symbol *member = scope->memberAt(i);
            if ((line == 0 || int(member->line()) == line)
                && CPlusPlus::Overview().prettyName(member->unqualifiedName()) == name) {
                return member;
            }
            if (CPlusPlus::Symbol *found = find(member->asScope(), name, line))
                return found;
        }
        return nullptr;
    }

    static Position positionOf(const QByteArray &text, int offset)
    {
        Position at;
        at.offset = offset;
        const int lineStart = offset > 0 ? text.lastIndexOf('\n', offset - 1) + 1 : 0;
        at.line = text.left(lineStart).count('\n') + 1;
        at.column = QString::fromUtf8(text.mid(lineStart, offset - lineStart)).size() + 1;
        return at;
    }

    CPlusPlus::Snapshot m_snapshot;
    CPlusPlus::Document::Ptr m_document;
    QByteArray m_source;
    QVector<Position> m_positions;
};

} // namespace TestLib
