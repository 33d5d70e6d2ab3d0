#pragma once

#include "definitionmetadata.h"

#include <QDialog>
#include <QList>
#include <QString>

namespace TextEditor {
namespace Internal {

struct ManageDefinitionsDialogForm;

// Lists the downloadable definitions beside the installed versions and starts
// the download of the chosen ones; accepted only when a download started.
class ManageDefinitionsDialog : public QDialog
{
public:
    ManageDefinitionsDialog(const QList<DefinitionMetaDataPtr> &metaDataList,
                            const QString &path, QWidget *parent = nullptr);
    ~ManageDefinitionsDialog() override;

private:
    void populateDefinitionsWidget(const QList<DefinitionMetaDataPtr> &definitionsMetaData);
    void downloadDefinitions();
    void selectAll();
    void clearSelection();
    void invertSelection();

    QString m_path;
    ManageDefinitionsDialogForm *m_ui;
};

} // namespace Internal
} // namespace TextEditor
