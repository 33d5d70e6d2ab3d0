#pragma once

#include <cpptools/projectpart.h>

#include <QDialog>
#include <QList>

namespace CppEditor::Internal {

struct CppPreProcessorDialogForm;

// Extra preprocessor directives of one file, one text per project part, and
// the part the editor uses for it; all kept as values of the current session.
class CppPreProcessorDialog : public QDialog
{
    Q_OBJECT

public:
    // The list must hold at least one part.
    CppPreProcessorDialog(QWidget *parent, const QString &filePath,
                          const QList<CppTools::ProjectPart::Ptr> &projectParts);
    ~CppPreProcessorDialog() override;

    // Stores the session values only when accepted.
    int exec() override;

    QString additionalPreProcessorDirectives() const;
    CppTools::ProjectPart::Ptr projectPart() const;

private slots:
    void projectChanged(int index);
    void textChanged();

private:
    struct ProjectPartAddition
    {
        CppTools::ProjectPart::Ptr projectPart;
        QString additionalDirectives;
    };

    QString directivesKey(const CppTools::ProjectPart::Ptr &projectPart) const;

    CppPreProcessorDialogForm *m_ui;
    QString m_filePath;
    QList<ProjectPartAddition> m_partAdditions;
};

} // namespace CppEditor::Internal
