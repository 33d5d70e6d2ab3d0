#pragma once

#include <cplusplus/overview.h>

#include <QString>
#include <QTextCursor>

namespace CPlusPlus {
class DeclarationAST;
} // namespace CPlusPlus

namespace CppTools {

// Writes the body of a documentation comment for the declaration that
// follows a comment opener: brief, parameters and return, then the closer.
// An empty text means there is nothing to document.
class DoxygenGenerator
{
public:
    enum DocumentationStyle {
        JavaStyle,          // /** with @ commands
        QtStyle,            // /*! with \ commands
        CppStyleTripleSlash,
        CppStyleSlashBang
    };

    DoxygenGenerator();

    void setStyle(DocumentationStyle style) { m_style = style; }
    void setStartComment(bool start) { m_startComment = start; }
    void setGenerateBrief(bool generate) { m_generateBrief = generate; }
    void setAddLeadingAsterisks(bool add) { m_addLeadingAsterisks = add; }

    // The declaration starts at the cursor, which must be on an identifier
    // character; only the text up to its first ';' or '{' is parsed.
    QString generate(QTextCursor cursor);
    // The cursor only gives the indentation of the comment.
    QString generate(QTextCursor cursor, CPlusPlus::DeclarationAST *declaration);

private:
    enum Command {
        BriefCommand,
        ParamCommand,
        ReturnCommand
    };

    static QString commandSpelling(Command command);
    QChar startMark() const;
    QChar styleMark() const;
    bool isLineStyle() const;
    QString lineMark() const;
    QString offsetString() const { return m_commentOffset; }
    void assignCommentOffset(QTextCursor cursor);

    void writeStart(QString *comment) const;
    void writeEnd(QString *comment) const;
    void writeContinuation(QString *comment) const;
    void writeNewLine(QString *comment) const;
    void writeCommand(QString *comment, Command command,
                      const QString &commandContent = QString()) const;
    void writeBrief(QString *comment, const QString &brief,
                    const QString &prefix = QString(), const QString &suffix = QString()) const;

    bool m_addLeadingAsterisks = true;
    bool m_generateBrief = true;
    bool m_startComment = true;
    DocumentationStyle m_style = QtStyle;
    CPlusPlus::Overview m_printer;
    QString m_commentOffset;
};

} // namespace CppTools
