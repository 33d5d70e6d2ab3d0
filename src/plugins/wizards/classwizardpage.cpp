/*
 * Collects the class name and namespace and checks them in two stages. While the user types,
 * isComplete() only asks for a class name; validatePage() then tests both texts with
 * isIdentifier() and keeps the page open if one fails.
 */
#include "classwizardpage.h"

#include <cplusplus/lexer.h>

#include <QFormLayout>
#include <QLineEdit>

namespace Wizards {

ClassWizardPage::ClassWizardPage(QWidget *parent)
    : QWizardPage(parent)
    , m_classNameEdit(new QLineEdit(this))
    , m_namespaceEdit(new QLineEdit(this))
{
    setTitle(tr("Create C++ Class"));
    setProperty("shortTitle", tr("Details"));

    auto layout = new QFormLayout(this);
    layout->addRow(tr("Class name:"), m_classNameEdit);
    layout->addRow(tr("Namespace (optional):"), m_namespaceEdit);

    connect(m_classNameEdit, &QLineEdit::textChanged, this, &ClassWizardPage::onChanged);
    connect(m_namespaceEdit, &QLineEdit::textChanged, this, &ClassWizardPage::onChanged);
}

QString ClassWizardPage::className() const
{
    return m_classNameEdit->text();
}

QString ClassWizardPage::namespaceName() const
{
    return m_namespaceEdit->text();
}

bool ClassWizardPage::isComplete() const
{
    return !m_classNameEdit->text().isEmpty();
}

bool ClassWizardPage::validatePage()
{
    const QString nameSpace = namespaceName();
    return isIdentifier(className()) && (nameSpace.isEmpty() || isIdentifier(nameSpace));
}

bool ClassWizardPage::isIdentifier(const QString &text)
{
    if (text.isEmpty())
        return false;
    // QChar::isLetter() would also accept letters outside ASCII.
    const auto isLetter = [](QChar c) {
        return (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
                || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || c == QLatin1Char('_');
    };
    // A digit may follow but not lead: "D2" passes and "2D" fails.
    if (!isLetter(text.at(0)))
        return false;
    // This also refuses "a::b", so the namespace has a single level.
    for (const QChar c : text) {
        if (!isLetter(c) && !(c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            return false;
    }
    // A keyword would make files that do not compile ("class int {").
    CPlusPlus::LanguageFeatures features;
    // Without these, newer keywords such as "constexpr" would pass as identifiers.
    features.cxx11 = features.cxx14 = features.cxx17 = true;
    // Loses nothing, as only ASCII is left by now.
    const QByteArray word = text.toLatin1();
    // The second call catches words that stand for operators, such as "and".
    return CPlusPlus::Lexer::classify(word.constData(), word.size(), features)
                   == CPlusPlus::T_IDENTIFIER
            && CPlusPlus::Lexer::classifyOperator(word.constData(), word.size())
                   == CPlusPlus::T_IDENTIFIER;
}

void ClassWizardPage::onChanged()
{
    // Makes the wizard call isComplete() again and update its buttons.
    emit completeChanged();
}

} // namespace Wizards
