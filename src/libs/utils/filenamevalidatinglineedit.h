#pragma once

#include "utils_global.h"

#include "fancylineedit.h"

namespace Utils {

// A field for the name of a file about to be created: rejects names that are
// unusable on some host and can insist on one of a list of extensions.
class ORBELIN_UTILS_EXPORT FileNameValidatingLineEdit : public FancyLineEdit
{
    Q_OBJECT
    Q_PROPERTY(bool allowDirectories READ allowDirectories WRITE setAllowDirectories)
    Q_PROPERTY(QStringList requiredExtensions READ requiredExtensions WRITE setRequiredExtensions)
    Q_PROPERTY(bool forceFirstCapitalLetter READ forceFirstCapitalLetter WRITE setForceFirstCapitalLetter)

public:
    explicit FileNameValidatingLineEdit(QWidget *parent = nullptr);

    static bool validateFileName(const QString &name, bool allowDirectories = false,
                                 QString *errorMessage = nullptr);
    static bool validateExtension(const QString &fileName, const QStringList &requiredExtensions,
                                  QString *errorMessage = nullptr);

    bool allowDirectories() const { return m_allowDirectories; }
    void setAllowDirectories(bool v) { m_allowDirectories = v; }
    QStringList requiredExtensions() const { return m_requiredExtensions; }
    void setRequiredExtensions(const QStringList &extensions) { m_requiredExtensions = extensions; }
    bool forceFirstCapitalLetter() const { return m_forceFirstCapitalLetter; }
    void setForceFirstCapitalLetter(bool b) { m_forceFirstCapitalLetter = b; }

protected:
    QString correctInput(const QString &text) const override;

private:
    bool m_allowDirectories = false;
    QStringList m_requiredExtensions;
    bool m_forceFirstCapitalLetter = false;
};

} // namespace Utils
