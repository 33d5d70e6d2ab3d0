#pragma once

#include "basefilefind.h"

#include <QPointer>

namespace Core {
class IDocument;
class IEditor;
} // namespace Core

namespace TextEditor::Internal {

// The "Current File" scope: the file of the current editor, enabled while
// there is one with a path.
class FindInCurrentFile : public BaseFileFind
{
    Q_OBJECT

public:
    FindInCurrentFile();

    QString id() const override;
    QString displayName() const override;
    bool isEnabled() const override;
    void writeSettings(QSettings *settings) override;
    void readSettings(QSettings *settings) override;

    Utils::FileIterator *files(const QStringList &nameFilters,
                               const QVariant &additionalParameters) const override;
    QVariant additionalParameters() const override;
    QString label() const override;
    QString toolTip() const override;
    QString searchToolTip(const QString &findFlagsDescription) const override;

private slots:
    void handleFileChange(Core::IEditor *editor);

private:
    QPointer<Core::IDocument> m_currentDocument;
    bool m_hadDocument = false;
};

} // namespace TextEditor::Internal
