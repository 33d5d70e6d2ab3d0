#pragma once

#include "basefilefind.h"

namespace TextEditor::Internal {

// The "Open Files" scope: every document of the document model that has a
// file, enabled while the model has an entry.
class FindInOpenFiles : public BaseFileFind
{
    Q_OBJECT

public:
    FindInOpenFiles();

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

private slots:
    void updateEnabledState();
};

} // namespace TextEditor::Internal
