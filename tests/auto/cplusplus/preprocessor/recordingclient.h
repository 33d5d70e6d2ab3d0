/*
 * Turns what the preprocessor reports into plain text lines that a test can compare whole or
 * filter by their first word. All callbacks append to the one list calls, so its order is the
 * order of events, with the lines of an included text standing between its own include line and
 * whatever the including text reports next. A test fills files and sets preprocessor before the
 * run; sourceNeeded() then re-enters run() while the outer run is still under way and collects the
 * nested text in outputs.
 */
#pragma once

#include <cplusplus/client.h>
#include <cplusplus/macro.h>
#include <cplusplus/preprocessor.h>

#include <QHash>
#include <QStringList>

#include <functional>

// Notes every callback as one line and serves includes from a map of file
// names to contents by running the same preprocessor again, as the code
// model's source processor does; only those names resolve.
class RecordingClient : public CPlusPlus::Client
{
public:
    // Borrowed, not owned: it must stay valid for the whole run. While it is null, includes are
    // noted but nothing is run for them.
    CPlusPlus::Preprocessor *preprocessor = nullptr;
    QHash<QString, QByteArray> files;
    // Keyed by file name; the text of a file included twice is appended to the first.
    QHash<QString, QByteArray> outputs;
    QStringList calls;
    // Filled as nested runs return, so the innermost refusal comes first.
    QList<CPlusPlus::Preprocessor::DepthLimit> refusals;
    // Called around a nested run, after the include line was noted; an empty function is skipped,
    // as calling it would throw.
    std::function<void()> beforeInclude;
    std::function<void()> afterInclude;

    void macroRecorded(const CPlusPlus::Macro &macro) override
    {
        calls << QStringLiteral("recorded %1 at %2:%3").arg(macro.toString())
                 .arg(macro.byteOffset()).arg(macro.line());
    }
    void definitionCheckPassed(unsigned bytesOffset, unsigned utf16Offset, unsigned line,
                               const CPlusPlus::Macro &macro) override
    {
        calls << QStringLiteral("passed %1 at %2/%3:%4").arg(macro.decodedName())
                 .arg(bytesOffset).arg(utf16Offset).arg(line);
    }
    void definitionCheckFailed(unsigned bytesOffset, unsigned utf16Offset,
                               const CPlusPlus::ByteSpan &name) override
    {
        calls << QStringLiteral("failed %1 at %2/%3").arg(QString::fromUtf8(name.toByteArray()))
                 .arg(bytesOffset).arg(utf16Offset);
    }
    void macroReferenced(unsigned bytesOffset, unsigned utf16Offset, unsigned line,
                         const CPlusPlus::Macro &macro) override
    {
        calls << QStringLiteral("referenced %1 at %2/%3:%4").arg(macro.decodedName())
                 .arg(bytesOffset).arg(utf16Offset).arg(line);
    }
    void expansionStarted(unsigned bytesOffset, unsigned utf16Offset, unsigned line,
                          const CPlusPlus::Macro &macro,
                          const QVector<CPlusPlus::MacroArgumentRange> &arguments) override
    {
        QString text = QStringLiteral("started %1 at %2/%3:%4").arg(macro.decodedName())
                .arg(bytesOffset).arg(utf16Offset).arg(line);
        // One group per argument, byte offset and length before the UTF-16 pair: "[29+1 29+1]" is
        // one character at offset 29 in both counts.
        for (const CPlusPlus::MacroArgumentRange &argument : arguments)
            text += QStringLiteral(" [%1+%2 %3+%4]").arg(argument.bytesOffset())
                    .arg(argument.bytesLength()).arg(argument.utf16charsOffset())
                    .arg(argument.utf16charsLength());
        calls << text;
    }
    void expansionFinished(unsigned bytesOffset, const CPlusPlus::Macro &macro) override
    {
        calls << QStringLiteral("finished %1 at %2").arg(macro.decodedName()).arg(bytesOffset);
    }
    void includeGuardFound(const QByteArray &name) override
    {
        calls << QStringLiteral("guard %1").arg(QString::fromUtf8(name));
    }
    void skippedBlockStarted(unsigned utf16Offset) override
    {
        calls << QStringLiteral("skip from %1").arg(utf16Offset);
    }
    void skippedBlockEnded(unsigned utf16Offset) override
    {
        calls << QStringLiteral("skip to %1").arg(utf16Offset);
    }
    void sourceNeeded(unsigned line, const QString &fileName, IncludeType type,
                      const QStringList &fileNames) override
    {
        // Indexed by the enum's value, so the words must stand in the order of IncludeType.
        static const char *const types[] = {"quoted", "angle", "next"};
        calls << QStringLiteral("include %1 %2 at %3%4").arg(types[type], fileName).arg(line)
                 .arg(fileNames.isEmpty() ? QString() : QStringLiteral(" with names"));
        if (!preprocessor || !files.contains(fileName))
            return;
        if (beforeInclude)
            beforeInclude();
        outputs[fileName] += preprocessor->run(fileName, files.value(fileName));
        if (preprocessor->depthLimitReached() != CPlusPlus::Preprocessor::NoDepthLimit)
            refusals << preprocessor->depthLimitReached();
        if (afterInclude)
            afterInclude();
    }

    bool includeResolves(const QString &fileName, IncludeType type) override
    {
        static const char *const types[] = {"quoted", "angle", "next"};
        calls << QStringLiteral("resolves %1 %2").arg(types[type], fileName);
        return files.contains(fileName);
    }

    // Keeps the order of the calls. An empty prefix gives all of them, and "re" takes "recorded",
    // "referenced" and "resolves" alike.
    QStringList callsStartingWith(const QString &prefix) const
    {
        QStringList found;
        for (const QString &call : calls) {
            if (call.startsWith(prefix))
                found << call;
        }
        return found;
    }
};
