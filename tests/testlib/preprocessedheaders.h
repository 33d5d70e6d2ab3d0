#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStringList>

namespace TestLib {

// The included headers as the compiler's preprocessor leaves them (C++17,
// no line markers), with '@' taken out so that a snippet's marker is the
// caller's alone; empty when g++ fails or takes longer than two minutes.
inline QByteArray preprocessedHeaders(const QByteArray &includes,
                                      const QStringList &arguments = {})
{
    QProcess compiler;
    compiler.start(QStringLiteral("g++"),
                   QStringList{"-std=c++17", "-E", "-P"} + arguments
                           + QStringList{"-x", "c++", "-"});
    compiler.write(includes);
    compiler.closeWriteChannel();
    if (!compiler.waitForFinished(120000) || compiler.exitStatus() != QProcess::NormalExit
            || compiler.exitCode() != 0) {
        compiler.kill();
        compiler.waitForFinished();
        return {};
    }
    QByteArray text = compiler.readAllStandardOutput().replace('@', ' ');
    if (!text.isEmpty() && !text.endsWith('\n'))
        text += '\n';
    return text;
}

} // namespace TestLib
