/*
 * Plain data on a hovered expression, its place and its scope, of which each tooltip holder keeps
 * its own copy.
 */
#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QPoint>
#include <QString>

namespace Debugger::Internal {

class StackFrame;

// Where and for what a value tooltip was asked.
class DebuggerToolTipContext
{
public:
    static bool sameFile(const QString &file1, const QString &file2);

    bool sameAs(const DebuggerToolTipContext &other) const;
    bool fitsFrame(const StackFrame &frame) const;
    QString describe() const;

    QString file;
    int position = 0;
    // Counted from 1, unlike the block numbers of a QTextDocument.
    int line = 0;
    int column = 0;
    int scopeFirstLine = 0;
    int scopeLastLine = 0;
    QString function;
    QString engine;
    // Set by the holder's constructor to the current day.
    QDate created;
    QPoint hoverPoint;
    QString expression;
    QByteArray iname;
    bool inCppFile = true;
};

using DebuggerToolTipContexts = QList<DebuggerToolTipContext>;

} // namespace Debugger::Internal
