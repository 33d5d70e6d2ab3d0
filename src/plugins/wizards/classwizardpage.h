#pragma once

#include <QWizardPage>

QT_BEGIN_NAMESPACE
class QLineEdit;
QT_END_NAMESPACE

namespace Wizards {

// Asks for the class name and an optional namespace; Finish goes through
// only when both are plain identifiers.
class ClassWizardPage : public QWizardPage
{
    Q_OBJECT

public:
    explicit ClassWizardPage(QWidget *parent = nullptr);

    QString className() const;
    QString namespaceName() const;

    bool isComplete() const override;
    bool validatePage() override;

    // ASCII only: the name becomes a file name and an include guard.
    static bool isIdentifier(const QString &text);

protected slots:
    void onChanged();

private:
    QLineEdit *m_classNameEdit;
    QLineEdit *m_namespaceEdit;
};

} // namespace Wizards
