#pragma once

// The code model's F2 and completion at a position of an open C++ editor,
// and how an F2 answer compares with a peer's (clangd's) definition and
// declaration answers. Shared by the agreement benchmark and the corpus
// test that pins answers recorded from the peer. Users depend on the C++
// editor plugin.

#include <testlib/cppcompletionrequest.h>

#include <cppeditor/cppeditorwidget.h>

#include <cplusplus/document.h>
#include <cplusplus/snapshot.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTextCursor>

#include <algorithm>

namespace TestLib {

inline QString canonicalPath(const QString &path)
{
    static QHash<QString, QString> known;
    auto it = known.find(path);
    if (it == known.end()) {
        const QString resolved = QFileInfo(path).canonicalFilePath();
        it = known.insert(path, resolved.isEmpty() ? QDir::cleanPath(path) : resolved);
    }
    return it.value();
}

// Where a lookup lands: a file and its line from 1; no file for no answer.
struct AgreementPlace
{
    QString file;
    int line = 0;
    QString spelled; // the file name as the answer named it

    static AgreementPlace at(const QString &fileName, int line)
    {
        if (fileName.isEmpty())
            return {};
        return {canonicalPath(fileName), line, fileName};
    }
    bool isEmpty() const { return file.isEmpty(); }
    bool operator==(const AgreementPlace &other) const
    {
        return file == other.file && line == other.line;
    }
    bool operator!=(const AgreementPlace &other) const { return !(*this == other); }
};

// F2 as the key runs it. A call that may dispatch virtually opens the list
// of overrides and jumps nowhere itself: the declaration stands for it.
inline AgreementPlace modelF2(CppEditor::Internal::CppEditorWidget *widget, int position,
                              bool *overridesList = nullptr)
{
    QTextCursor cursor(widget->document());
    cursor.setPosition(position);
    TextEditor::TextEditorWidget::Link link = widget->linkAt(cursor, true, false);
    const bool list = link.fileName.isEmpty() && link.begin >= 0;
    if (list)
        link = widget->linkAt(cursor, false, false);
    if (overridesList)
        *overridesList = list;
    return AgreementPlace::at(link.fileName, link.line);
}

// The built-in completion right after an activation character.
inline QSet<QString> modelCompletion(CppEditor::Internal::CppEditorWidget *widget,
                                     const QString &path, int position, int timeoutMs = 120000)
{
    QTextCursor cursor = widget->textCursor();
    cursor.setPosition(position);
    widget->setTextCursor(cursor);
    const CppCompletionResult result = runCppCompletionRequest(
            widget, path, TextEditor::ActivationSequence, timeoutMs);
    return QSet<QString>(result.texts.begin(), result.texts.end());
}

// Destructors and operators: names the user does not type after the operator.
inline bool isIdentifierName(const QString &name)
{
    return !name.startsWith(QLatin1Char('~')) && !name.startsWith(QLatin1String("operator"));
}

inline const QStringList &fileLines(const QString &file)
{
    static QHash<QString, QStringList> texts;
    auto it = texts.find(file);
    if (it == texts.end()) {
        QFile in(file);
        QStringList lines;
        if (in.open(QIODevice::ReadOnly))
            lines = QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'));
        it = texts.insert(file, lines);
    }
    return it.value();
}

// Whether the place's line (from 1) matches the expression.
inline bool lineMatches(const AgreementPlace &place, const QRegularExpression &expression)
{
    const QStringList &lines = fileLines(place.spelled);
    return place.line >= 1 && place.line <= lines.size()
           && expression.match(lines.at(place.line - 1)).hasMatch();
}

// Whether the line (from 1) of the file belongs to a #define, continuation
// lines included.
inline bool inMacroDefinition(const QString &file, int line)
{
    const QStringList &lines = fileLines(file);
    int i = line - 1;
    if (i < 0 || i >= lines.size())
        return false;
    while (i > 0 && lines.at(i - 1).trimmed().endsWith(QLatin1Char('\\')))
        --i;
    const QString first = lines.at(i).trimmed();
    return first.startsWith(QLatin1Char('#'))
           && first.mid(1).trimmed().startsWith(QLatin1String("define"));
}

// A declaration a macro made: the model names the line of the expansion,
// the peer the spelling inside the macro's definition. Both are taken for
// the macro's definition.
inline bool sameMacroMadeDeclaration(const CPlusPlus::Snapshot &snapshot,
                                     const AgreementPlace &own, const AgreementPlace &theirs)
{
    if (own.isEmpty() || theirs.isEmpty() || !inMacroDefinition(theirs.file, theirs.line))
        return false;
    const CPlusPlus::Document::Ptr document = snapshot.document(own.spelled);
    if (!document)
        return false;
    const QList<CPlusPlus::Document::MacroUse> uses = document->macroUses();
    return std::any_of(uses.begin(), uses.end(), [&](const CPlusPlus::Document::MacroUse &use) {
        return int(use.beginLine()) == own.line;
    });
}

// A namespace is reopened in many places; any of them declares it. Both
// lines must open a namespace of the name asked about (the enclosing
// namespaces are not compared).
inline bool sameNamespace(const QString &name, const AgreementPlace &own,
                          const AgreementPlace &theirs)
{
    const QRegularExpression opening(QStringLiteral("\\bnamespace\\s+(\\w+::)*%1\\b")
                                             .arg(QRegularExpression::escape(name)));
    return lineMatches(own, opening) && lineMatches(theirs, opening);
}

// A macro defined in branches for each compiler (#if defined(__clang__)):
// the model reads gcc's branch, clangd clang's. Both lines #define the name.
inline bool sameMacro(const QString &name, const AgreementPlace &own,
                      const AgreementPlace &theirs)
{
    const QRegularExpression definition(QStringLiteral("^\\s*#\\s*define\\s+%1\\b")
                                                .arg(QRegularExpression::escape(name)));
    return lineMatches(own, definition) && lineMatches(theirs, definition);
}

// gcc and clang each bring their own stddef.h, stdarg.h...: the model reads
// gcc's, clangd its own, which may declare the name in another file of
// them (max_align_t). Both lines must hold the name.
inline bool sameCompilerHeader(const QString &name, const AgreementPlace &own,
                               const AgreementPlace &theirs)
{
    static const QRegularExpression gcc(QStringLiteral("^/usr/lib/gcc/[^/]+/[^/]+/include/"));
    static const QRegularExpression clang(
            QStringLiteral("^/usr/lib/llvm-[^/]+/lib/clang/[^/]+/include/"));
    const QRegularExpression word(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(name)));
    return gcc.match(own.file).hasMatch() && clang.match(theirs.file).hasMatch()
           && lineMatches(own, word) && lineMatches(theirs, word);
}

enum class F2Outcome {
    Agree,         // the peer's definition answer
    SameEntity,    // the peer's declaration answer: another declaration of the entity
    SameNamespace, // another block of the same namespace
    CompilerHeader, // the same header of each compiler's own
    SameMacro,     // another #define of the macro, in the other compiler's branch
    MacroMade,
    BothNothing,
    NoMove,        // one nothing, the other the name itself
    OursNothing,
    TheirsNothing,
    Different,
    Count
};

inline const char *f2OutcomeName(F2Outcome outcome)
{
    static const char *const names[] = {"same place",
                                        "another declaration of the same entity",
                                        "another block of the same namespace",
                                        "the compiler's own header, gcc's and clang's",
                                        "another #define of the same macro",
                                        "same macro-made declaration",
                                        "both nothing",
                                        "one nothing, the other the name itself",
                                        "ours nothing, theirs something",
                                        "ours something, theirs nothing",
                                        "different place"};
    return names[int(outcome)];
}

// Whether the outcome counts as agreeing on the entity.
inline bool agreesOnEntity(F2Outcome outcome)
{
    return outcome < F2Outcome::OursNothing;
}

// `theirsDeclaration` is only asked for when the definition answers differ;
// `itself` is the place of the name asked about.
template<typename DeclarationAnswer>
F2Outcome compareF2(const CPlusPlus::Snapshot &snapshot, const QString &name,
                    const AgreementPlace &own, const AgreementPlace &theirs,
                    DeclarationAnswer theirsDeclaration, const AgreementPlace &itself)
{
    if (own.isEmpty() && theirs.isEmpty())
        return F2Outcome::BothNothing;
    if (own == theirs)
        return F2Outcome::Agree;
    if (sameMacroMadeDeclaration(snapshot, own, theirs))
        return F2Outcome::MacroMade;
    if ((own.isEmpty() || theirs.isEmpty()) && (own.isEmpty() ? theirs : own) == itself)
        return F2Outcome::NoMove;
    if (own.isEmpty())
        return F2Outcome::OursNothing;
    if (theirs.isEmpty())
        return F2Outcome::TheirsNothing;
    const AgreementPlace declaration = theirsDeclaration();
    if (own == declaration || sameMacroMadeDeclaration(snapshot, own, declaration))
        return F2Outcome::SameEntity;
    if (sameNamespace(name, own, theirs))
        return F2Outcome::SameNamespace;
    if (sameCompilerHeader(name, own, theirs))
        return F2Outcome::CompilerHeader;
    if (sameMacro(name, own, theirs))
        return F2Outcome::SameMacro;
    return F2Outcome::Different;
}

} // namespace TestLib
