#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

namespace Core {

class IDocument;

namespace Internal { class ReadOnlyFilesDialogPrivate; }

// Offers, per file without write permission, to make it writable, to open
// it through its version control or to save the document elsewhere, and
// carries the choices out once confirmed.
class ReadOnlyFilesDialog : public QDialog
{
    Q_OBJECT

public:
    enum ReadOnlyFilesTreeColumn {
        MakeWritable = 0,
        OpenWithVCS = 1,
        SaveAs = 2,
        FileName = 3,
        Folder = 4,
        NumberOfColumns
    };

    enum ReadOnlyResult {
        RO_Cancel = -1,
        RO_OpenVCS = OpenWithVCS,
        RO_MakeWritable = MakeWritable,
        RO_SaveAs = SaveAs
    };

    explicit ReadOnlyFilesDialog(const QStringList &fileNames, QWidget *parent = nullptr);
    explicit ReadOnlyFilesDialog(const QString &fileName, QWidget *parent = nullptr);
    explicit ReadOnlyFilesDialog(IDocument *document, QWidget *parent = nullptr,
                                 bool displaySaveAs = false);
    explicit ReadOnlyFilesDialog(const QList<IDocument *> &documents, QWidget *parent = nullptr);
    ~ReadOnlyFilesDialog() override;

    void setShowFailWarning(bool show, const QString &warning = QString());

    int exec() override;

private:
    friend class Internal::ReadOnlyFilesDialogPrivate;
    Internal::ReadOnlyFilesDialogPrivate *d;
};

} // namespace Core
