#include "templateengine.h"

#include "macroexpander.h"
#include "orbassert.h"

#include <QRegExp>
#include <QStack>

namespace Utils {
namespace Internal {

// Conditional sections: lines "@if", "@elsif", "@else" and "@endif". No
// evaluator for their conditions is available, so a text with such a line
// fails; any other text passes unchanged.
class TemplatePreprocessor
{
public:
    TemplatePreprocessor();

    bool run(const QString &in, QString *out, QString *errorMessage);

private:
    bool hasDirectiveLine(const QString &in) const;

    enum SectionKind { IfSection, ElsifSection, ElseSection, EndifSection, OtherSection };

    struct SectionEntry
    {
        qint32 kind = OtherSection;
        bool parentEnabled = true;
        bool condition = false;
        bool clauseMatched = false;
    };

    QRegExp m_ifPattern;
    QRegExp m_elsifPattern;
    QRegExp m_elsePattern;
    QRegExp m_endifPattern;
    QStack<SectionEntry> m_sectionStack;
};

TemplatePreprocessor::TemplatePreprocessor()
    : m_ifPattern(QLatin1String("^([\\s]*@[\\s]*if[\\s]*)(.*)$"))
    , m_elsifPattern(QLatin1String("^([\\s]*@[\\s]*elsif[\\s]*)(.*)$"))
    , m_elsePattern(QLatin1String("^[\\s]*@[\\s]*else.*$"))
    , m_endifPattern(QLatin1String("^[\\s]*@[\\s]*endif.*$"))
{
    ORB_CHECK(m_ifPattern.isValid() && m_elsifPattern.isValid() && m_elsePattern.isValid()
              && m_endifPattern.isValid());
}

bool TemplatePreprocessor::run(const QString &in, QString *out, QString *errorMessage)
{
    out->clear();
    if (in.isEmpty())
        return true;

    out->reserve(in.size());
    m_sectionStack.clear();
    SectionEntry top;
    top.condition = true;
    m_sectionStack.push(top);

    if (!hasDirectiveLine(in)) {
        *out = in;
        return true;
    }

    // Nothing would evaluate the condition: fail rather than guess a branch.
    if (errorMessage)
        *errorMessage = QString::fromLatin1("Error in %1: no JSEngine").arg(QLatin1String(__FILE__));
    return false;
}

bool TemplatePreprocessor::hasDirectiveLine(const QString &in) const
{
    const QVector<QStringRef> lines = in.splitRef(QLatin1Char('\n'));
    for (const QStringRef &line : lines) {
        const QString text = line.toString();
        if (m_ifPattern.exactMatch(text) || m_elsifPattern.exactMatch(text)
            || m_elsePattern.exactMatch(text) || m_endifPattern.exactMatch(text)) {
            return true;
        }
    }
    return false;
}

} // namespace Internal

namespace {

const int maxExpansionPasses = 5;

} // namespace

QString TemplateEngine::expandTemplate(MacroExpander *expander, const QString &in,
                                       QString *errorMessage)
{
    if (errorMessage)
        errorMessage->clear();
    if (in.isEmpty())
        return in;

    // A value that holds further references is resolved in the next pass.
    QString current = in;
    QString previous;
    for (int pass = 0; pass < maxExpansionPasses && current != previous; ++pass) {
        previous = current;
        current = expander->expand(current);
    }

    QString preprocessed;
    Internal::TemplatePreprocessor preprocessor;
    if (!preprocessor.run(current, &preprocessed, errorMessage))
        return QString();
    // No escape stage: backslashes in snippets are the snippet parser's.
    return preprocessed;
}

} // namespace Utils
