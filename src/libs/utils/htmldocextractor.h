#pragma once

#include "utils_global.h"

#include <QString>

namespace Utils {

// Cuts the documentation of one item out of a generated reference page and
// reduces it to simple markup for a tool tip; empty when nothing is found.
class ORBELIN_UTILS_EXPORT HtmlDocExtractor
{
public:
    enum Mode {
        FirstParagraph,
        Extended
    };

    void setMode(Mode mode);
    // Off: the cut text is returned as it stands in the page.
    void applyFormatting(bool format);

    QString getClassOrNamespaceBrief(const QString &html, const QString &mark) const;
    QString getClassOrNamespaceDescription(const QString &html, const QString &mark) const;
    QString getQmlComponentDescription(const QString &html, const QString &mark) const;
    QString getQmlPropertyDescription(const QString &html, const QString &mark) const;
    QString getQMakeVariableOrFunctionDescription(const QString &html,
                                                  const QString &mark) const;

    // Enumerations, typedefs and macros.
    QString getMemberDescription(const QString &html, const QString &mark) const;
    QString getFunctionDescription(const QString &html, const QString &mark,
                                   bool mainOverload = true) const;

private:
    QString getMarkedContents(const QString &html, const QString &startMark,
                              const QString &endMark) const;
    void processOutput(QString *html) const;
    void keepFirstParagraph(QString *html) const;

    static void formatContents(QString *html);

    Mode m_mode = FirstParagraph;
    bool m_formatContents = true;
};

} // namespace Utils
