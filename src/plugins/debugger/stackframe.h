#pragma once

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QString>

namespace Debugger {

class DebuggerRunParameters;

namespace Internal {

class GdbMi;

// One frame of the debugged program's call stack.
class StackFrame
{
public:
    StackFrame() = default;

    // A frame with a source location that has debug information.
    bool isUsable() const { return usable; }
    void clear() { *this = StackFrame(); }

    // An engine's frame record ("level", "function", "file", "line", ...).
    static StackFrame parseFrame(const GdbMi &frameMi, const DebuggerRunParameters &runParameters);
    // A QML frame's "qrc:/" file as found below the project or the working folder.
    void resolveQmlFile(const DebuggerRunParameters &runParameters);
    // HTML; every name in it is escaped.
    QString toToolTip() const;

    int language = 1; // a DebuggerLanguage; 2 for JavaScript and QML frames
    QByteArray level;
    QString function;
    QString file;
    QString module;
    QString receiver;
    int line = -1;
    quint64 address = 0;
    bool usable = false;
    QByteArray context;
};

using StackFrames = QList<StackFrame>;

// The first existing regular file relativePath names in baseDirectory or one
// of its parents; empty when there is none.
QString findFileUpwards(const QString &baseDirectory, const QString &relativePath);

} // namespace Internal
} // namespace Debugger

Q_DECLARE_METATYPE(Debugger::Internal::StackFrame)
