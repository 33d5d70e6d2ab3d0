#pragma once

#include "client.h"
#include "macro.h"
#include "token.h"

#include <QAtomicInt>
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QVector>

namespace CPlusPlus {

class Control;
class DocumentDiagnosticClient;
class Namespace;
class Scope;
class Symbol;
class TranslationUnit;

// One file after preprocessing: its text and translation unit, its own
// Control with the symbols binding made, and what the preprocessor reported
// about it. Filled by one thread, then shared read-only through Ptr.
class Document
{
public:
    using Ptr = QSharedPointer<Document>;

    // End offsets are exclusive. Skipped blocks carry only UTF-16 offsets.
    class Block
    {
    public:
        Block() = default;
        Block(unsigned bytesBegin, unsigned bytesEnd, unsigned utf16Begin, unsigned utf16End)
            : m_bytesBegin(bytesBegin), m_bytesEnd(bytesEnd),
              m_utf16Begin(utf16Begin), m_utf16End(utf16End)
        {}

        unsigned bytesBegin() const { return m_bytesBegin; }
        unsigned bytesEnd() const { return m_bytesEnd; }
        unsigned utf16Begin() const { return m_utf16Begin; }
        unsigned utf16End() const { return m_utf16End; }
        bool contains(unsigned utf16Offset) const
        {
            return utf16Offset >= m_utf16Begin && utf16Offset < m_utf16End;
        }

    private:
        unsigned m_bytesBegin = 0;
        unsigned m_bytesEnd = 0;
        unsigned m_utf16Begin = 0;
        unsigned m_utf16End = 0;
    };

    class Include
    {
    public:
        Include() = default;
        // resolvedFileName is empty when the include was not found.
        Include(const QString &unresolvedFileName, const QString &resolvedFileName,
                unsigned line, Client::IncludeType type)
            : m_resolvedFileName(resolvedFileName), m_unresolvedFileName(unresolvedFileName),
              m_line(line), m_type(type)
        {}

        QString resolvedFileName() const { return m_resolvedFileName; }
        QString unresolvedFileName() const { return m_unresolvedFileName; }
        unsigned line() const { return m_line; }
        Client::IncludeType type() const { return m_type; }

    private:
        QString m_resolvedFileName;
        QString m_unresolvedFileName;
        unsigned m_line = 0;
        Client::IncludeType m_type = Client::QuotedInclude;
    };

    // From the macro name to the end of its arguments.
    class MacroUse : public Block
    {
    public:
        MacroUse(const Macro &macro, unsigned bytesBegin, unsigned bytesEnd,
                 unsigned utf16Begin, unsigned utf16End, unsigned beginLine)
            : Block(bytesBegin, bytesEnd, utf16Begin, utf16End),
              m_macro(macro), m_beginLine(beginLine)
        {}

        const Macro &macro() const { return m_macro; }
        const QVector<Block> arguments() const { return m_arguments; }
        unsigned beginLine() const { return m_beginLine; }
        void addArgument(const Block &block) { m_arguments.append(block); }

    private:
        Macro m_macro;
        QVector<Block> m_arguments;
        unsigned m_beginLine = 0;
    };

    class UndefinedMacroUse : public Block
    {
    public:
        UndefinedMacroUse(const QByteArray &name, unsigned bytesBegin, unsigned utf16Begin);

        QByteArray name() const { return m_name; }

    private:
        QByteArray m_name;
    };

    class DiagnosticMessage
    {
    public:
        enum Level { Warning = 0, Error = 1, Fatal = 2 };

        DiagnosticMessage(int level, const QString &fileName, unsigned line, unsigned column,
                          const QString &text, unsigned length = 0)
            : m_level(level), m_line(line), m_fileName(fileName), m_column(column),
              m_length(length), m_text(text)
        {}

        int level() const { return m_level; }
        bool isWarning() const { return m_level == Warning; }
        bool isError() const { return m_level == Error; }
        bool isFatal() const { return m_level == Fatal; }
        unsigned line() const { return m_line; }
        QString fileName() const { return m_fileName; }
        unsigned column() const { return m_column; }
        unsigned length() const { return m_length; }
        QString text() const { return m_text; }

    private:
        int m_level;
        unsigned m_line;
        QString m_fileName;
        unsigned m_column;
        unsigned m_length;
        QString m_text;
    };

    enum CheckMode : unsigned char {
        NotChecked = 0,
        CheckWithBodies = 1,
        CheckWithoutBodies = 2 // function bodies are not bound
    };

    enum ParseKind {
        ParseTranslationUnit = 0,
        ParseDeclaration,
        ParseExpression,
        ParseDeclarator,
        ParseStatement
    };

    static Ptr create(const QString &fileName);
    ~Document();

    QString fileName() const { return m_fileName; }
    Control *control() const { return m_control; }
    TranslationUnit *translationUnit() const { return m_translationUnit; }
    // Made by check(); null before.
    Namespace *globalNamespace() const { return m_globalNamespace; }

    QByteArray utf8Source() const { return m_source; }
    void setUtf8Source(const QByteArray &source);

    LanguageFeatures languageFeatures() const;
    void setLanguageFeatures(LanguageFeatures features);

    unsigned revision() const { return m_revision; }
    void setRevision(unsigned revision) { m_revision = revision; }
    unsigned editorRevision() const { return m_editorRevision; }
    void setEditorRevision(unsigned revision) { m_editorRevision = revision; }
    QDateTime lastModified() const { return m_lastModified; }
    void setLastModified(const QDateTime &time) { m_lastModified = time; }
    QByteArray includeGuardName() const { return m_includeGuardName; }
    void setIncludeGuardName(const QByteArray &name) { m_includeGuardName = name; }
    // The text carries readings of other files (a header read again under
    // other macros). Their tokens have no place in this file: they count as
    // generated, so that uses and highlights never land on this file's lines.
    bool carriesOtherFiles() const { return m_carriesOtherFiles; }
    void setCarriesOtherFiles(bool on) { m_carriesOtherFiles = on; }
    CheckMode checkMode() const { return m_checkMode; }
    // A digest of the preprocessed text and macros; equal ones need no new parse.
    QByteArray fingerprint() const { return m_fingerprint; }
    void setFingerprint(const QByteArray &fingerprint) { m_fingerprint = fingerprint; }

    // Recording, as the preprocessor's client reports.
    void recordInclude(const Include &include);
    void recordMacro(const Macro &macro);
    void recordMacroUse(const Macro &macro, unsigned bytesOffset, unsigned bytesLength,
                        unsigned utf16Offset, unsigned utf16Length, unsigned beginLine,
                        const QVector<MacroArgumentRange> &arguments);
    // A use that spans the macro's name.
    void recordMacroUse(const Macro &macro, unsigned bytesOffset, unsigned utf16Offset,
                        unsigned beginLine, const QVector<MacroArgumentRange> &arguments);
    void recordUndefinedMacroUse(const QByteArray &name, unsigned bytesOffset,
                                 unsigned utf16Offset);
    void beginSkippedBlock(unsigned utf16Offset);
    // An end before the begin means nothing was skipped: the block goes.
    void endSkippedBlock(unsigned utf16Offset);
    void appendDiagnostic(const DiagnosticMessage &message) { m_diagnosticMessages.append(message); }

    // Const copies: a range-for over one reads the shared list instead of
    // detaching (deep-copying) it.
    const QList<DiagnosticMessage> diagnosticMessages() const { return m_diagnosticMessages; }
    const QList<Include> resolvedIncludes() const { return m_resolvedIncludes; }
    const QList<Include> unresolvedIncludes() const { return m_unresolvedIncludes; }
    const QList<Macro> definedMacros() const { return m_definedMacros; }
    const QList<Block> skippedBlocks() const { return m_skippedBlocks; }
    const QList<MacroUse> macroUses() const { return m_macroUses; }
    const QList<UndefinedMacroUse> undefinedMacroUses() const { return m_undefinedMacroUses; }
    // Resolved names in include order, each once.
    QStringList includedFiles() const;

    void tokenize();
    bool isTokenized() const;
    // Values outside the kinds parse a whole translation unit.
    bool parse(ParseKind kind = ParseTranslationUnit);
    bool isParsed() const;
    // Parses when needed, then binds; once per document.
    void check(CheckMode mode = CheckWithBodies);

    // Holders that need the text and syntax tree; the last drop frees them,
    // while symbols, includes and macros stay.
    void holdSourceAndAst() { m_keepCount.ref(); }
    void dropSourceAndAst();

    int globalSymbolCount() const;
    Symbol *globalSymbolAt(int index) const;
    const Macro *findMacroDefinitionAt(unsigned line) const;
    // Only on the macro's name, not on its arguments.
    const MacroUse *macroUseAt(unsigned utf16Offset) const;

    // Lines and columns are 1-based.
    Symbol *lastVisibleSymbolAt(int line, int column) const;
    Scope *scopeAt(int line, int column) const;
    QString functionAt(int line, int column, int *startLine = nullptr,
                       int *endLine = nullptr) const;

private:
    explicit Document(const QString &fileName);
    Document(const Document &) = delete;
    Document &operator=(const Document &) = delete;
    void markOtherFilesTokens();

    QString m_fileName;
    Control *m_control;
    DocumentDiagnosticClient *m_diagnosticClient;
    TranslationUnit *m_translationUnit;
    Namespace *m_globalNamespace = nullptr;
    QList<DiagnosticMessage> m_diagnosticMessages;
    QList<Include> m_resolvedIncludes;
    QList<Include> m_unresolvedIncludes;
    QList<Macro> m_definedMacros;
    QList<Block> m_skippedBlocks;
    QList<MacroUse> m_macroUses;
    QList<UndefinedMacroUse> m_undefinedMacroUses;
    QByteArray m_includeGuardName;
    bool m_carriesOtherFiles = false;
    QByteArray m_fingerprint;
    QByteArray m_source;
    QDateTime m_lastModified;
    QAtomicInt m_keepCount;
    unsigned m_revision = 0;
    unsigned m_editorRevision = 0;
    CheckMode m_checkMode = NotChecked;
};

} // namespace CPlusPlus
